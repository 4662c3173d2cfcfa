#pragma once

#include <array>
#include <cstdint>

#include "gfx/surface.h"

namespace orbis {

// The rows of a full-display surface that may hold a non-zero pixel. A row that is not marked
// is all zero: the layer operations skip it, and the drawing routines mark what they touch.
class RowDamage {
  public:
    static constexpr int kWords = (kDisplayHeight + 63) / 64;

    // Rows [y0, y1), clipped to the display.
    void mark(int y0, int y1);
    void mark_all() { mark(0, kDisplayHeight); }
    bool marked(int y) const {
        return ((bits_[static_cast<unsigned>(y) >> 6] >> (y & 63)) & 1u) != 0;
    }
    bool any() const;
    void reset() { bits_ = {}; }
    RowDamage& operator|=(const RowDamage& o);
    bool operator==(const RowDamage&) const = default;

  private:
    std::array<std::uint64_t, kWords> bits_{};
};

// A full-display surface whose rows are tracked while this lives: every drawing routine given a
// pointer into it marks the rows it writes. Registration happens at start-up (a layer is a
// member of the instrument); surfaces are drawn from one thread.
class TrackedSurface {
  public:
    explicit TrackedSurface(Pixel* pixels);
    ~TrackedSurface();
    TrackedSurface(const TrackedSurface&) = delete;
    TrackedSurface& operator=(const TrackedSurface&) = delete;

    const Pixel* pixels() const { return pixels_; }
    RowDamage& damage() { return damage_; }
    const RowDamage& damage() const { return damage_; }

    TrackedSurface* next() const { return next_; }
    // The first of the tracked surfaces, most recent first.
    static TrackedSurface* first();

  private:
    Pixel* pixels_;
    RowDamage damage_;
    TrackedSurface* next_ = nullptr;
    TrackedSurface* prev_ = nullptr;
};

// The damage of the tracked surface that p points into (null when none), with the row and
// column of p in it when asked for.
RowDamage* gfx_damage_at(const Pixel* p, int* row = nullptr, int* column = nullptr);
// The damage of a tracked surface by its first pixel, null for any other pointer.
RowDamage* gfx_damage(const Pixel* surface);

// Marks rows [y0, y1) of a surface of the given stride whose first pixel is s, when s points
// into a tracked surface; the rows are clamped to [0, h). Drawing routines call this once
// with the rows they may write.
void gfx_mark_rows(const Pixel* s, int stride, int h, int y0, int y1);

// Whether every row not marked in the tracked surface is all zero; true for an untracked one.
bool gfx_damage_holds(const Pixel* surface);

}  // namespace orbis
