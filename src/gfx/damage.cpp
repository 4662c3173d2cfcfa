/*
 * Records which display rows of registered pixel surfaces may have been drawn on. Each
 * TrackedSurface joins a global linked list for its lifetime; drawing code passes a pixel pointer
 * to gfx_mark_rows, which finds the owning surface by address and sets bits in its RowDamage.
 * Pointers into unregistered memory are ignored. The list has no lock, so creation, destruction
 * and lookup must not overlap between threads.
 */
#include "gfx/damage.h"

#include <algorithm>
#include <cstddef>

namespace orbis {
namespace {

TrackedSurface* g_tracked = nullptr;

bool row_zero(const Pixel* row) {
    Pixel any = 0;
    for (int x = 0; x < kDisplayWidth; ++x)
        any |= row[x];
    return any == 0;
}

}  // namespace

void RowDamage::mark(int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, kDisplayHeight);
    for (int y = y0; y < y1;) {
        const int word = y >> 6;
        const int bit = y & 63;
        const int n = std::min(64 - bit, y1 - y);
        // A shift by 64 is undefined, hence the separate full-word case. Marking 60 to 70 sets
        // bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
        const std::uint64_t ones = n == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << n) - 1);
        bits_[static_cast<std::size_t>(word)] |= ones << bit;
        y += n;
    }
}

bool RowDamage::any() const {
    std::uint64_t v = 0;
    for (std::uint64_t w : bits_)
        v |= w;
    return v != 0;
}

RowDamage& RowDamage::operator|=(const RowDamage& o) {
    for (int k = 0; k < kWords; ++k)
        bits_[static_cast<std::size_t>(k)] |= o.bits_[static_cast<std::size_t>(k)];
    return *this;
}

TrackedSurface::TrackedSurface(Pixel* pixels) : pixels_(pixels), next_(g_tracked) {
    if (next_ != nullptr) next_->prev_ = this;
    g_tracked = this;
}

TrackedSurface::~TrackedSurface() {
    if (prev_ != nullptr) prev_->next_ = next_;
    if (next_ != nullptr) next_->prev_ = prev_;
    // Only the head of the list has the global pointing at it.
    if (g_tracked == this) g_tracked = next_;
}

TrackedSurface* TrackedSurface::first() {
    return g_tracked;
}

RowDamage* gfx_damage_at(const Pixel* p, int* row, int* column) {
    // Compared as integers because ordering pointers into different arrays is not defined by the
    // language.
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (TrackedSurface* t = g_tracked; t != nullptr; t = t->next()) {
        const auto begin = reinterpret_cast<std::uintptr_t>(t->pixels());
        if (at < begin || at >= begin + sizeof(Pixel) * kDisplayPixels) continue;
        const auto offset = static_cast<int>((at - begin) / sizeof(Pixel));
        if (row != nullptr) *row = offset / kDisplayWidth;
        if (column != nullptr) *column = offset % kDisplayWidth;
        return &t->damage();
    }
    return nullptr;
}

RowDamage* gfx_damage(const Pixel* surface) {
    int row = 0;
    int column = 0;
    RowDamage* d = gfx_damage_at(surface, &row, &column);
    // Accepts only a pointer to the surface's first pixel, not one into its middle.
    return d != nullptr && row == 0 && column == 0 ? d : nullptr;
}

void gfx_mark_rows(const Pixel* s, int stride, int h, int y0, int y1) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, h);
    if (y1 <= y0) return;
    int row = 0;
    int column = 0;
    RowDamage* d = gfx_damage_at(s, &row, &column);
    if (d == nullptr) return;
    if (stride == kDisplayWidth) {
        d->mark(row + y0, row + y1);
        return;
    }
    // Another stride over a tracked surface: every display row the pixels may reach.
    const std::int64_t first = static_cast<std::int64_t>(y0) * stride + column;
    // Deliberately generous, and 64-bit to avoid overflow. On a display 320 wide, stride 160 with
    // rows 2 to 4 gives 320 and 800, marking display rows 1 and 2 although the pixels fill only
    // row 1.
    const std::int64_t last = static_cast<std::int64_t>(y1) * stride + column + stride;
    d->mark(
        row + static_cast<int>(std::min<std::int64_t>(first / kDisplayWidth, kDisplayHeight)),
        row + static_cast<int>(std::min<std::int64_t>(last / kDisplayWidth + 1, kDisplayHeight)));
}

bool gfx_damage_holds(const Pixel* surface) {
    const RowDamage* d = gfx_damage(surface);
    if (d == nullptr) return true;
    for (int y = 0; y < kDisplayHeight; ++y) {
        // The rule being checked is that an unmarked row is entirely zero. Marking too much is
        // allowed, so marked rows are not examined.
        if (!d->marked(y) && !row_zero(surface + y * kDisplayWidth)) return false;
    }
    return true;
}

}  // namespace orbis
