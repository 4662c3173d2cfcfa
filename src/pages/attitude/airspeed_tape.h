#pragma once

#include <array>

#include "gfx/surface.h"
#include "pages/attitude/air_context.h"

namespace orbis {

// The aircraft's V-speeds in the order the arc uses them, each at most the one above it.
struct VSpeeds {
    int vso;
    int vs1;
    int vfe;
    int vno;
    int vne;
};
VSpeeds effective_vspeeds(int vso, int vs1, int vfe, int vno, int vne);

// The arc's colour bands, below VS1 to above VNE.
enum class SpeedBand { DARK, RED, GREEN, YELLOW };

// The airspeed tape: a three-pixel arc along the left edge of the display that slides past a
// fixed pointer at one row per speed unit, coloured by the V-speed bands, with the boxed readout.
class AirspeedTape {
  public:
    static constexpr int kRows = 150;
    static constexpr int kBottomY = 217;

    explicit AirspeedTape(const AirContext& c) : c_(c) {}

    // Start-up: the row tables of the arc.
    void build_geometry();
    void draw(Pixel* layer, Pixel* box_layer, Pixel value_colour, Pixel label_colour);

    int displayed_speed() const { return speed_; }
    bool above_vso() const { return above_vso_; }
    // What the last frame's readout showed: the digits' colour, or "---" when not shown.
    Pixel readout_colour() const { return readout_colour_; }
    bool readout_shown() const { return readout_shown_; }
    float outer_x(int j) const { return x_out_[j]; }
    float inner_x(int j) const { return x_in_[j]; }

  private:
    struct Marks;
    void draw_labels(Pixel* layer, Pixel label_colour) const;
    Pixel draw_arc(Pixel* layer, const VSpeeds& v) const;
    void draw_row(Pixel* layer, int j, int i, const VSpeeds& v, const Marks& m) const;
    SpeedBand band(int i, const VSpeeds& v) const;
    void draw_readout(Pixel* layer, float v, Pixel colour);

    AirContext c_;
    std::array<float, kRows> x_out_{};
    std::array<float, kRows> x_in_{};
    int speed_ = 0;
    bool above_vso_ = false;
    Pixel readout_colour_ = 0;
    bool readout_shown_ = false;
};

}  // namespace orbis
