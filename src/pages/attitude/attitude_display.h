#pragma once

#include <array>

#include "gfx/surface.h"
#include "pages/attitude/attitude_tables.h"
#include "pages/attitude/sky_rows.h"

namespace orbis {

class FlightData;
class Fonts;
class Settings;
class Sprites;

// The artificial horizon: sky and ground, horizon line, pitch ladder with its numbers, the
// roll scale, the turn-coordination cues and the aircraft symbol.
class AttitudeDisplay {
  public:
    static constexpr float kCentreX = 160.0f;
    static constexpr float kCentreY = 140.0f;
    static constexpr int kCellSize = 15;
    static constexpr int kTriangleSize = 32;

    AttitudeDisplay(FlightData& flight, const Fonts& fonts, const Settings& settings,
                    const Sprites& sprites);

    // Wiring: the roll triangle's mask from its stored bitmap.
    void wire();

    // Start-up: the symbol offset and the number cell cleared.
    void attitude_reset();
    // One frame: sky and ground into back, everything else into front.
    void draw_attitude(Pixel* front, Pixel* back);

    // The values of the last draw.
    float roll() const { return phi_; }
    float pitch() const { return theta_; }
    float sky_pitch() const { return sky_theta_; }
    const AttitudeColours& colours() const { return colours_; }

  private:
    void read_inputs();
    // Picture point to display pixels, sliding by pitch_px rows.
    PicturePoint project(PicturePoint p, float pitch_px) const;
    PicturePoint project_relative(PicturePoint p, float pitch_px) const;
    void draw_sky(Pixel* back);
    void sky_spans(SkyRows& rows, PicturePoint a, PicturePoint b) const;
    void draw_horizon(Pixel* front);
    void draw_ladder(Pixel* front);
    void draw_rung(Pixel* front, PicturePoint a, PicturePoint b);
    void draw_ladder_numbers(Pixel* front);
    void draw_number(Pixel* front, int number, PicturePoint point);
    void render_cell(int number);
    void draw_roll_ticks(Pixel* front);
    void draw_roll_triangles(Pixel* front);
    void draw_bank_marks(Pixel* front);
    void draw_turn_arc(Pixel* front);
    void draw_symbol(Pixel* front);

    FlightData& flight_;
    const Fonts& fonts_;
    const Settings& settings_;
    const Sprites& sprites_;
    float phi_ = 0.0f;
    float theta_ = 0.0f;
    float sky_theta_ = 0.0f;
    float sin_ = 0.0f;
    float cos_ = 1.0f;
    bool valid_ = false;
    int style_ = 0;
    AttitudeColours colours_ = kAttitudeColours[0];
    int symbol_offset_ = 0;
    std::array<Pixel, kCellSize * kCellSize> cell_{};
    int cell_number_ = -1;
    Pixel cell_colour_ = 0;
    std::array<Pixel, kTriangleSize * kTriangleSize> triangle_{};
};

}  // namespace orbis
