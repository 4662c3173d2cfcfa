#pragma once

#include <array>

#include "gfx/surface.h"
#include "pages/heading/heading_context.h"

namespace orbis {

struct FieldContext;

// The heading or track tape across the top of the attitude page (fields 1 "GPS TRK" and
// 2 "DG HDG"): a strip of one pixel per degree under the pointers of the track, the bearing,
// the autopilot target and the bug.
class HeadingTape {
  public:
    static constexpr int kStripWidth = 360;
    static constexpr int kStripRows = 20;
    static constexpr int kTop = 55;
    static constexpr int kLeft = 80;
    static constexpr int kColumns = 160;
    static constexpr int kCentre = 160;
    static constexpr int kTapeDivisor = 50;
    static constexpr int kSecondDivisor = 100;

    explicit HeadingTape(const HeadingContext& c) : c_(c) {}

    // Start-up: both half-pixel strips rendered, smoothing channels 1 and 2 set up.
    void build();
    // The renderers of fields 1 (GPS track) and 2 (magnetic heading).
    void draw(FieldContext& ctx, bool track);

    // 1 while the tape shows the GPS track, 0 while it shows the heading.
    int reference() const { return reference_; }
    // The shown angle, folded into 0 ... 360, as a whole number.
    int shown_degrees() const { return shown_int_; }
    float shown() const { return shown_; }
    const Pixel* strip(int phase) const { return strips_[phase].data(); }

    // Pointer offset from the centre for an angle: folded, truncated, limited to +-limit; the
    // flag tells whether it was limited.
    struct Offset {
        int x;
        int side;  // -1 pinned left, +1 pinned right, 0 inside
    };
    static Offset pointer_offset(float angle, float shown, int limit);

  private:
    float smooth_shown(float angle);
    void copy_strip(Pixel* layer, float angle) const;
    void labels(Pixel* back, bool track, int d) const;
    void pointers(Pixel* front, bool track);
    void pinned_mark(Pixel* front, int side, int left_x, int right_x, Pixel colour) const;
    void frame(Pixel* front, Pixel* back, bool efis) const;
    bool no_data(FieldContext& ctx, int d) const;

    HeadingContext c_;
    std::array<std::array<Pixel, kStripWidth * kStripRows>, 2> strips_{};
    int reference_ = 0;
    float shown_ = 0.0f;
    int shown_int_ = 0;
};

}  // namespace orbis
