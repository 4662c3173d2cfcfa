#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/surface.h"

namespace orbis {

namespace detail {

inline unsigned blend_channel(unsigned a, unsigned b, float s, float t) {
    const float v = s * static_cast<float>(a) + t * static_cast<float>(b);
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v >= 255.0f) return 255;
    return static_cast<unsigned>(v);
}

}  // namespace detail

// gfx_blend one channel at a time, as the arithmetic is stated; the reference the vector form
// is held to.
inline Pixel gfx_blend_scalar(Pixel a, Pixel b, float t) {
    const float s = 1.0f - t;
    return argb(detail::blend_channel(alpha_of(a), alpha_of(b), s, t),
                detail::blend_channel(red_of(a), red_of(b), s, t),
                detail::blend_channel(green_of(a), green_of(b), s, t),
                detail::blend_channel(blue_of(a), blue_of(b), s, t));
}

#if defined(__SSE2__)

namespace detail {

// The four channels of a pixel as float lanes, blue in lane 0.
inline __m128 channels(Pixel p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(p));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// s·a + t·b in every lane, each product and the sum rounded to single precision as in the
// scalar form (the intrinsics are never fused), then limited to [0, 255] and truncated. max
// returns its second operand for a NaN, so a NaN lane gives 0 as the scalar test does.
inline __m128i blend_lanes(__m128 a, __m128 b, __m128 s, __m128 t) {
    const __m128 v = _mm_add_ps(_mm_mul_ps(s, a), _mm_mul_ps(t, b));
    const __m128 limited = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    return _mm_cvttps_epi32(limited);
}

inline Pixel pack_lanes(__m128i v) {
    const __m128i words = _mm_packs_epi32(v, v);
    return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

}  // namespace detail

// Per-channel (a, r, g, b) linear blend (1 - t)·a + t·b, products in single precision,
// truncated toward zero, limited to 255: the four channels as one four-lane operation.
inline Pixel gfx_blend(Pixel a, Pixel b, float t) {
    return detail::pack_lanes(detail::blend_lanes(detail::channels(a), detail::channels(b),
                                                  _mm_set1_ps(1.0f - t), _mm_set1_ps(t)));
}

#else

inline Pixel gfx_blend(Pixel a, Pixel b, float t) {
    return gfx_blend_scalar(a, b, t);
}

#endif

// gfx_blend(p, colour, t) for many pixels p toward one colour: the colour is unpacked once.
class BlendToward {
  public:
    explicit BlendToward(Pixel colour)
        : colour_(colour)
#if defined(__SSE2__)
          ,
          lanes_(detail::channels(colour))
#endif
    {
    }

    Pixel operator()(Pixel p, float t) const {
#if defined(__SSE2__)
        return detail::pack_lanes(detail::blend_lanes(detail::channels(p), lanes_,
                                                      _mm_set1_ps(1.0f - t), _mm_set1_ps(t)));
#else
        return gfx_blend_scalar(p, colour_, t);
#endif
    }

    Pixel colour() const {
        return colour_;
    }

  private:
    Pixel colour_;
#if defined(__SSE2__)
    __m128 lanes_;
#endif
};

// Each channel multiplied by t and truncated (t is 0 to 1; no clamping needed).
Pixel gfx_scale_colour(Pixel c, float t);

// Each channel summed and limited to 255.
Pixel gfx_add_colours(Pixel a, Pixel b);

}  // namespace orbis
