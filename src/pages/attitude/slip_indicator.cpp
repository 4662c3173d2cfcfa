/*
 * Draws the slip ball, its background and two lines, all moved vertically by one shared offset.
 * Each draw_slip call steps that offset, trims and smooths the slip reading, lets place_ball store
 * the ball's column and image, and then paints them. The offset and the smoothing advance per
 * call, so the frame rate sets their speed.
 */
#include "pages/attitude/slip_indicator.h"

#include <algorithm>

#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"
#include "ui/smoothing.h"
#include "ui/ui_status.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kSlipLimit = 10.0f;
constexpr float kPixelsPerSeven = 47.0f;
constexpr float kPinned = 42.0f;
constexpr int kBackgroundTop = 206;
constexpr int kBallTop = 209;
// The pins meet the ends of the moving range: 152 - 42 + 2 = 112 and 152 + 42 + 2 = 196.
constexpr int kBallLeftPin = 112;
constexpr int kBallRightPin = 196;
constexpr float kBallCentre = 152.0f;
constexpr int kBallShift = 2;
constexpr int kLineTop = 211;
constexpr int kLineLeft = 146;
constexpr int kLineRight = 174;

void composite_sprite(Pixel* layer, const Sprite& s, int x, int y) {
    if (s.pixels == nullptr) return;
    gfx_composite(layer, s.pixels, layer, kW, kH, x, y, s.width, s.height);
}

void copy_sprite(Pixel* layer, const Sprite& s, int x, int y) {
    if (s.pixels == nullptr) return;
    gfx_copy_image(layer, s.pixels, kW, kH, x, y, s.width, s.height);
}

}  // namespace

void SlipIndicator::slide() {
    const int target = dispatch_.ui_idle() ? 0 : kRaised;
    // Running both tests in this order keeps the raised ball still: it passes -37 and rests at
    // -39, where one call adds 3 and takes it off again. With an else between them it would swing
    // between -36 and -39.
    if (offset_ < target) offset_ += kSlideStep;
    if (offset_ > target) offset_ -= kSlideStep;
}

// Pinned at either end; between, the half-pixel image when the fraction is a half or more.
void SlipIndicator::place_ball(float h) {
    if (h < -kPinned) {
        ball_x_ = kBallLeftPin;
        ball_image_ = IMG_SLIP_BALL_HALF;
    } else if (h > kPinned) {
        ball_x_ = kBallRightPin;
        ball_image_ = IMG_SLIP_BALL;
    } else {
        // For h = 3.6 the sum 4.1 truncates to 4, above 3, so the half image is used at column 155
        // + 2 = 157.
        const bool half = static_cast<int>(h + 0.5f) > static_cast<int>(h);
        ball_x_ = static_cast<int>(h + kBallCentre) + kBallShift;
        ball_image_ = half ? IMG_SLIP_BALL_HALF : IMG_SLIP_BALL;
    }
}

void SlipIndicator::draw_slip(Pixel* front, Pixel* back) {
    slide();
    const FlightValue slip = flight_.slip();
    const float trim = static_cast<float>(settings_.settings_get(CFG_SLIP_TRIM)) / 10.0f;
    // An invalid reading counts as 0, which leaves the trim alone. The limit of 10 scales to about
    // 67 pixels, past the 42 where the ball pins.
    const float s = std::clamp((slip.valid ? slip.value : 0.0f) + trim, -kSlipLimit, kSlipLimit);
    const float h = smooth_.smooth_feed(SMOOTH_SLIP_BALL, s / 7.0f * kPixelsPerSeven);
    const Sprites& sp = sprites_;
    const Sprite& background = sp.sprite(IMG_SLIP_BACKGROUND);
    composite_sprite(back, background, kW / 2 - background.width / 2, offset_ + kBackgroundTop);
    place_ball(h);
    composite_sprite(front, sp.sprite(ball_image_), ball_x_, offset_ + kBallTop);
    const Sprite& line = sp.sprite(IMG_SLIP_LINE);
    copy_sprite(front, line, kLineLeft, offset_ + kLineTop);
    copy_sprite(front, line, kLineRight, offset_ + kLineTop);
}

}  // namespace orbis
