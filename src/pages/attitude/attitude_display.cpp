/*
 * Paints the attitude picture each frame from roll and pitch. The inputs are read once into shared
 * members (angles, sine and cosine, style and colours), and the drawing steps work from those, so
 * reading has to come first. Sky and ground fill the back layer; scale, turn cues, horizon, ladder
 * and aircraft symbol go to the front layer in paint order. Points are given relative to the
 * picture centre and pass through one projection that shifts them by pitch and turns them by roll,
 * which keeps the moving parts aligned.
 */
#include "pages/attitude/attitude_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/fonts.h"
#include "gfx/layers.h"
#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "sensors/flight_data.h"
#include "settings/settings.h"

namespace orbis {
namespace {

constexpr int kW = kDisplayWidth;
constexpr int kH = kDisplayHeight;
constexpr float kRadians = 0.017453292f;
constexpr float kPxPerDegree = 2.0f;
constexpr float kSkyPitchMin = -50.0f;
constexpr float kSkyPitchMax = 25.0f;
constexpr float kHorizonHalf = 320.0f;

// Turn cues.
enum TurnCoord { TURN_NONE = 0, TURN_RATE = 1, TURN_BANK_ANGLE = 2 };
constexpr float kTurnRateLimit = 6.0f;
constexpr float kTurnRateFull = 1.5f;
constexpr float kArcDegreesPerRate = 10.0f;
constexpr float kArcCentreX = 159.0f;
constexpr float kArcCentreY = 139.0f;
constexpr float kStandardRateFactor = 0.0027467f;
constexpr float kDegreesPerRadian = 57.296f;
constexpr float kBankMarkRadius = 110.0f;

// Roll scale fades toward this row and is hidden below it.
constexpr float kFadeRow = 70.0f;
constexpr float kTriangleHalfDiagonal = 22.62742f;

// Ladder clip box and number visibility box.
constexpr float kLadderTop = 90.0f;
constexpr float kLadderBottom = 200.0f;
constexpr int kNumbersLeft = 75;
constexpr int kNumbersRight = 230;
constexpr int kNumbersTop = 100;
constexpr int kNumbersBottom = 170;
constexpr int kNumberBox = 32;
constexpr float kCellHalf = 7.0f;
constexpr int kCellTextTop = -2;
constexpr int kNumberFont = 6;

constexpr int kSymbolTop = 135;
constexpr int kSymbolX = 94;
constexpr int kVintageSymbolX = 106;

// Replaces the colour's own alpha. The opacity must lie within 0 to 1, as the callers ensure by
// clamping; 0.5 gives an alpha of 127.
Pixel with_alpha(Pixel colour, float a) {
    return (colour & 0x00FFFFFFu) | (static_cast<Pixel>(a * 255.0f) << 24);
}

// The identity scaled by 1 / inv_scale, then turned clockwise by the angle in degrees.
Matrix placement(float degrees, float inv_scale) {
    Matrix m;
    m.m00 = 1.0f / inv_scale;
    m.m11 = 1.0f / inv_scale;
    m.inv_scale = inv_scale;
    gfx_rotate_matrix(&m, -degrees * kRadians);
    return m;
}

void composite_sprite(Pixel* layer, const Sprite& s, int x, int y) {
    if (s.pixels == nullptr) return;
    gfx_composite(layer, s.pixels, layer, kW, kH, x, y, s.width, s.height);
}

}  // namespace

AttitudeDisplay::AttitudeDisplay(FlightData& flight, const Fonts& fonts, const Settings& settings,
                                 const Sprites& sprites)
    : flight_(flight), fonts_(fonts), settings_(settings), sprites_(sprites) {}

void AttitudeDisplay::wire() {
    // Unpacks the triangle once into triangle_, from which draw_roll_triangles draws every frame,
    // so this has to run before the first draw.
    const Bitmap4& b = sprites_.bitmap(BMP_ROLL_TRIANGLE);
    if (b.data != nullptr)
        gfx_strip4_grey(triangle_.data(), kTriangleSize, kTriangleSize, b.data, b.width, b.rows, 0,
                        0);
}

void AttitudeDisplay::attitude_reset() {
    symbol_offset_ = 0;
    // A number that matches no cached digit text makes the next render_cell draw afresh.
    cell_number_ = -1;
}

// Demo roll is taken as it is; the sensor's roll has the opposite sense on the display.
void AttitudeDisplay::read_inputs() {
    const Settings& s = settings_;
    const FlightValue roll = flight_.roll();
    const FlightValue pitch = flight_.pitch();
    // Roll's validity decides for both angles: without it they start from zero and only the trims
    // remain. The turn cues check the same flag and disappear.
    valid_ = roll.valid;
    float r = valid_ ? roll.value : 0.0f;
    if (!flight_.demo_full()) r = -r;
    phi_ = r + static_cast<float>(s.settings_get(CFG_ROLL_TRIM)) / 10.0f;
    theta_ = (valid_ ? pitch.value : 0.0f) + static_cast<float>(s.settings_get(CFG_PITCH_TRIM));
    // Only the sky edge uses the limited pitch; the horizon line and ladder follow theta_. At 40
    // degrees up the line moves 80 pixels down while the sky edge stops at 50.
    sky_theta_ = std::clamp(theta_, kSkyPitchMin, kSkyPitchMax);
    sin_ = std::sin(phi_ * kRadians);
    cos_ = std::cos(phi_ * kRadians);
    style_ = s.settings_get_byte(CFG_UI_STYLE);
    // A style beyond the table keeps the colours already in use instead of reading past its end.
    if (style_ < static_cast<int>(std::size(kAttitudeColours))) colours_ = kAttitudeColours[style_];
}

PicturePoint AttitudeDisplay::project_relative(PicturePoint p, float pitch_px) const {
    // Callers pass minus two pixels per degree of pitch, so 10 degrees up gives -20 and moves a
    // point 20 pixels down before the turn. The shift comes first so that it runs along the tilted
    // vertical axis of the picture. A positive phi_ turns the picture clockwise, as rows count
    // downwards.
    const float y = p.y - pitch_px;
    return {p.x * cos_ - y * sin_, y * cos_ + p.x * sin_};
}

PicturePoint AttitudeDisplay::project(PicturePoint p, float pitch_px) const {
    const PicturePoint r = project_relative(p, pitch_px);
    return {kCentreX + r.x, kCentreY + r.y};
}

void AttitudeDisplay::draw_attitude(Pixel* front, Pixel* back) {
    // Fills the angles, style and colours that the steps below use. The symbol comes last so that
    // it lies over the horizon and ladder.
    read_inputs();
    draw_sky(back);
    draw_roll_ticks(front);
    draw_roll_triangles(front);
    draw_bank_marks(front);
    draw_turn_arc(front);
    draw_horizon(front);
    draw_ladder(front);
    draw_ladder_numbers(front);
    draw_symbol(front);
}

// ---- Sky and ground ----------------------------------------------------------------------

// Each row is written once: the sky spans and the sky block are collected per row first, then
// every row is filled, ground around its one sky run. This gives what filling the ground,
// drawing the spans and filling the sky block in that order would, at a third of the writes.
void AttitudeDisplay::draw_sky(Pixel* back) {
    SkyRows rows;
    const float p = -kPxPerDegree * sky_theta_;
    PicturePoint a = project_relative({-kHorizonHalf, 0.0f}, p);
    PicturePoint b = project_relative({kHorizonHalf, 0.0f}, p);
    // The limited pitch keeps the middle of the segment inside, so the clip never fails.
    gfx_clip_segment(&a.x, &a.y, &b.x, &b.y, -kCentreX, kCentreX, kCentreY, -kCentreY);
    const int u = static_cast<int>(std::min(a.y, b.y) + 121.0f);
    const int bottom = static_cast<int>(std::max(a.y, b.y) + 120.0f);
    sky_spans(rows, {a.x + kCentreX, a.y + kCentreY}, {b.x + kCentreX, b.y + kCentreY});
    // The spans cover the rows that the tilted edge crosses, and a block adds the rows wholly in
    // the sky: above the higher end when upright, below the lower end when inverted. Exactly 90
    // degrees counts as inverted.
    const bool upright = phi_ > -90.0f && phi_ < 90.0f;
    if (u + 20 > 0 && upright) rows.block(0, std::min(u + 21, kH));
    if (bottom - 1 < 219 && !upright) rows.block(std::max(bottom + 19, 0), kH);
    rows.paint(back, colours_.sky, colours_.ground);
}

// Along the longer axis one pixel a step; each crossing takes its row on the sky side, clamped
// to the display as a horizontal line would be.
void AttitudeDisplay::sky_spans(SkyRows& rows, PicturePoint a, PicturePoint b) const {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // A level edge needs no spans, as the block alone covers it. Returning here also keeps the
    // divisor below at one pixel or more, since the longer axis is the one divided by.
    if (static_cast<int>(std::fabs(dy)) < 1 || phi_ == 0.0f) return;
    const bool along_x = std::fabs(dx) >= std::fabs(dy);
    const float length = along_x ? dx : dy;
    const int n = static_cast<int>(std::fabs(length));
    const float step = length < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) * step;
        const float x = along_x ? a.x + t : a.x + t * dx / dy;
        const float y = along_x ? a.y + t * dy / dx : a.y + t;
        const int col = std::clamp(static_cast<int>(x), 0, kW - 1);
        const int row = std::clamp(static_cast<int>(y), 0, kH - 1);
        // The sky direction, straight up before the turn, gets a horizontal part of sin(phi):
        // positive roll puts the sky right of the crossing, negative roll left of it.
        if (phi_ < 0.0f)
            rows.span(row, 0, col);
        else
            rows.span(row, col, kW - 1);
    }
}

// ---- Horizon and ladder --------------------------------------------------------------------

void AttitudeDisplay::draw_horizon(Pixel* front) {
    const float p = -kPxPerDegree * theta_;
    PicturePoint a = project_relative({-kHorizonHalf, 0.0f}, p);
    PicturePoint b = project_relative({kHorizonHalf, 0.0f}, p);
    if (gfx_clip_segment(&a.x, &a.y, &b.x, &b.y, -kCentreX, kCentreX, kCentreX, -kCentreX) == 0)
        return;
    // Three lines one row apart make the horizon thicker than the single-line rungs.
    for (float dy = -1.0f; dy <= 1.0f; dy += 1.0f) {
        gfx_line_aa(front, kW, kH, a.x + kCentreX, a.y + kCentreY + dy, b.x + kCentreX,
                    b.y + kCentreY + dy, colours_.line);
    }
}

void AttitudeDisplay::draw_rung(Pixel* front, PicturePoint a, PicturePoint b) {
    const float p = -kPxPerDegree * theta_;
    PicturePoint s = project(a, p);
    PicturePoint e = project(b, p);
    // The row limits go in with the larger one first, as in the other clip calls. Rungs are cut at
    // rows 90 and 200, which keeps them clear of the areas above and below.
    if (gfx_clip_segment(&s.x, &s.y, &e.x, &e.y, 0.0f, static_cast<float>(kW), kLadderBottom,
                         kLadderTop) == 0)
        return;
    gfx_line_aa(front, kW, kH, s.x, s.y, e.x, e.y, colours_.line);
}

void AttitudeDisplay::draw_ladder(Pixel* front) {
    for (const Rung& r : kRungs)
        draw_rung(front, {-r.half, r.y}, {r.half, r.y});
    if (style_ == UI_STYLE_VINTAGE) return;
    // These lines start at the middle of the horizon, so they move with pitch and roll like the
    // rungs.
    for (const PicturePoint& end : kPerspectiveEnds)
        draw_rung(front, {0.0f, 0.0f}, end);
}

void AttitudeDisplay::draw_ladder_numbers(Pixel* front) {
    for (const LadderLabel& l : kLadderLabels) {
        // The mirrored pair is drawn back to back, so the second one finds the number already in
        // the cell.
        draw_number(front, l.number, {-l.right.x, l.right.y});
        draw_number(front, l.number, l.right);
    }
}

// The one cell holds the last number drawn (and its colour, which follows the style).
void AttitudeDisplay::render_cell(int number) {
    // Both number and colour must match, otherwise a change of style would leave digits in the old
    // colour.
    if (number == cell_number_ && colours_.line == cell_colour_) return;
    cell_.fill(0);
    char text[4];
    std::snprintf(text, sizeof text, "%d", number);
    const Fonts& f = fonts_;
    const int x = static_cast<int>(kCellHalf) - f.font_text_width(kNumberFont, text) / 2;
    f.font_draw_text(cell_.data(), kCellSize, kCellSize, kNumberFont, x, kCellTextTop,
                     colours_.line, text);
    cell_number_ = number;
    cell_colour_ = colours_.line;
}

void AttitudeDisplay::draw_number(Pixel* front, int number, PicturePoint point) {
    // The label point is the middle of the cell. Its top left corner is offset by 7 pixels before
    // the projection, so it turns with the picture and the cell, turned by the same roll, stays
    // centred on the point. The visibility test comes before render_cell, so hidden numbers do not
    // replace the cached one.
    const PicturePoint corner =
        project({point.x - kCellHalf, point.y - kCellHalf}, -kPxPerDegree * theta_);
    if (gfx_box_visible(corner.x, corner.y, kNumbersLeft, kNumbersRight, kNumbersTop,
                        kNumbersBottom, kNumberBox) == 0)
        return;
    render_cell(number);
    gfx_draw_rotated_at(front, kW, kH, cell_.data(), kCellSize, kCellSize, corner.x, corner.y,
                        placement(phi_, 1.0f), 0.0f);
}

// ---- Roll scale ----------------------------------------------------------------------------

void AttitudeDisplay::draw_roll_ticks(Pixel* front) {
    for (const RollTick& t : kRollTicks) {
        // No pitch shift here: the scale turns with roll but stays put in pitch.
        const PicturePoint a = project(t.inner, 0.0f);
        const PicturePoint b = project(t.outer, 0.0f);
        if (a.y >= kFadeRow) continue;
        // The inner end sets the opacity: row 35 gives 0.5, row 0 and above give full strength.
        const float opacity = std::clamp(std::fabs(kFadeRow - a.y) / kFadeRow, 0.0f, 1.0f);
        const Pixel c = with_alpha(colours_.line, opacity);
        gfx_line_aa(front, kW, kH, a.x - 1.0f, a.y - 1.0f, b.x - 1.0f, b.y + 1.0f, c);
        gfx_line_aa(front, kW, kH, a.x, a.y, b.x, b.y, c);
        gfx_line_aa(front, kW, kH, a.x + 1.0f, a.y - 1.0f, b.x + 1.0f, b.y + 1.0f, c);
    }
}

void AttitudeDisplay::draw_roll_triangles(Pixel* front) {
    for (const RollTriangle& t : kRollTriangles) {
        // The anchor is the triangle's middle, but drawing starts from its top left corner, half a
        // diagonal away at 45 degrees plus the triangle's own angle. With angle 0 and inv_scale 2
        // the corner lies 22.63 * 0.707 / 2 = 8 pixels left of and above the anchor.
        const float a = (t.angle + 45.0f) * kRadians;
        const PicturePoint corner{t.anchor.x - kTriangleHalfDiagonal * std::cos(a) / t.inv_scale,
                                  t.anchor.y - kTriangleHalfDiagonal * std::sin(a) / t.inv_scale};
        const PicturePoint at = project(corner, 0.0f);
        if (at.y >= kFadeRow) continue;
        const float opacity = std::min(1.0f, std::fabs(kFadeRow - at.y) / kFadeRow);
        gfx_draw_rotated_at(front, kW, kH, triangle_.data(), kTriangleSize, kTriangleSize, at.x,
                            at.y, placement(phi_ + t.angle, t.inv_scale), opacity);
    }
}

// ---- Turn coordination ---------------------------------------------------------------------

// The standard-rate bank either side of the roll index, for the true airspeed.
void AttitudeDisplay::draw_bank_marks(Pixel* front) {
    if (settings_.settings_get(CFG_TURN_COORD) != TURN_BANK_ANGLE || !valid_) return;
    const FlightValue tas = flight_.tas();
    if (!tas.valid) return;
    const Sprite& mark = sprites_.sprite(IMG_BANK_MARK);
    if (mark.pixels == nullptr) return;
    // The bank for a turn of 3 degrees a second is the arctangent of turn rate times speed over
    // gravity; the factor holds the constants for a speed in knots. At 120 knots it gives about
    // 18.2 degrees.
    const float beta = std::atan(kStandardRateFactor * tas.value) * kDegreesPerRadian;
    for (const float side : {-1.0f, 1.0f}) {
        // Taking off 90 degrees measures the angle from straight up, so with no roll the marks sit
        // evenly either side of the top.
        const float angle = (phi_ + side * beta - 90.0f) * kRadians;
        gfx_draw_rotated_centred(front, kW, kH, mark.pixels, mark.width, mark.height,
                                 kCentreX + kBankMarkRadius * std::cos(angle),
                                 kCentreY + kBankMarkRadius * std::sin(angle),
                                 placement(side * beta, 1.0f), 0.0f);
    }
}

// A band from the roll index, one degree of arc per 0.1 degree a second of turn.
void AttitudeDisplay::draw_turn_arc(Pixel* front) {
    if (settings_.settings_get(CFG_TURN_COORD) != TURN_RATE || !valid_) return;
    // The limit of 6 degrees a second caps the band at 60 degrees of arc. Slow turns are faint:
    // 0.75 gives half opacity, and 1.5 or more gives full.
    const float r = std::clamp(flight_.turn_rate().value, -kTurnRateLimit, kTurnRateLimit);
    const Pixel c = with_alpha(colours_.line, std::min(1.0f, std::fabs(r) / kTurnRateFull));
    const int last = static_cast<int>(std::size(kTurnArcRadii)) - 1;
    for (int k = 0; k <= last; ++k) {
        const int mode = k == 0 ? 1 : (k == last ? 2 : 0);
        gfx_arc(front, kW, kH, kArcCentreX, kArcCentreY, kTurnArcRadii[k], phi_,
                kArcDegreesPerRate * r, 1, c, nullptr, nullptr, mode);
    }
}

void AttitudeDisplay::draw_symbol(Pixel* front) {
    const bool vintage = style_ == UI_STYLE_VINTAGE;
    // Takes neither roll nor pitch: the symbol stays fixed while the picture moves behind it, and
    // only symbol_offset_ shifts it vertically.
    composite_sprite(front,
                     sprites_.sprite(vintage ? IMG_AIRCRAFT_SYMBOL_VINTAGE : IMG_AIRCRAFT_SYMBOL),
                     vintage ? kVintageSymbolX : kSymbolX, kSymbolTop + symbol_offset_);
}

}  // namespace orbis
