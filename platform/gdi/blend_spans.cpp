/*
 * Blends runs of 32-bit pixels, either source over destination by per-pixel alpha or as a constant
 * mix. The scalar functions define the result, and the vector loops repeat the same rounding on
 * 16-bit lanes. Each wide loop passes its remainder down: AVX2 leaves up to seven pixels to SSE2,
 * which leaves up to three to the plain loop. The ordinary entry points use the best set for the
 * processor, chosen once and kept, while the variants taking a kernel look up the named set on
 * each call.
 */
#include "platform/gdi/blend_spans.h"

#include <algorithm>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
// Undefined on other processors, where #if reads it as 0 and only the plain loops are built.
#define LINGVARO_BLEND_X86 1
#endif

namespace win::detail {

namespace {

// x * a / 255 to the nearest whole number, for x and a in 0..255; every step fits 16 bits.
constexpr std::uint32_t Scale(std::uint32_t x, std::uint32_t a) {
  // The 128 rounds to nearest, and adding t >> 8 turns a division by 256 into one by 255. For x =
  // a = 255, t is 65153, t >> 8 is 254, and 65407 >> 8 gives 255; a bare shift would give 254.
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

// Alpha is scaled along with the colours, which keeps the pixel premultiplied.
std::uint32_t ScalePixel(std::uint32_t p, std::uint32_t a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= Scale((p >> shift) & 0xFF, a) << shift;
  return out;
}

// Example at constant 255: source 0x80800000 over white has alpha 128, so the destination keeps
// 127 / 255 of itself. Red and alpha become 128 + 127 = 255, green and blue 0 + 127, giving
// 0xFFFF7F7F.
std::uint32_t OverPixel(std::uint32_t src, std::uint32_t dst, std::uint32_t constant) {
  const std::uint32_t s = constant == 255 ? src : ScalePixel(src, constant);
  // Taken from the scaled pixel, so a lower constant also lets more of the destination through.
  const std::uint32_t inverse = 255 - (s >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = ((s >> shift) & 0xFF) + Scale((dst >> shift) & 0xFF, inverse);
    // A source colour larger than its alpha can push the sum past 255; without the cap it would
    // carry into the next channel.
    out |= std::min<std::uint32_t>(255, sum) << shift;
  }
  return out;
}

// (s * a + d * (255 - a)) / 255 rounded, channel by channel: at most 255 * 255 + 128 before the
// division, so it fits the 16-bit lanes of the vector loops.
std::uint32_t MixPixel(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // With s = 200, d = 100 and a = 64, t is 12800 + 19100 + 128 = 32028, and the two shifts give
    // 125. The weights add up to 255, so the result cannot exceed 255 and needs no cap.
    const std::uint32_t t = ((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255 - a) + 128;
    out |= ((t + (t >> 8)) >> 8) << shift;
  }
  return out;
}

void PlainOver(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
               std::uint32_t constant) {
  for (std::size_t i = 0; i < n; ++i)
    dst[i] = OverPixel(src[i], dst[i], constant);
}

void PlainMix(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t a) {
  for (std::size_t i = 0; i < n; ++i)
    dst[i] = MixPixel(src[i], dst[i], a);
}

#if LINGVARO_BLEND_X86

// Scale() on eight 16-bit lanes: (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t,
// one high-half multiplication.
inline __m128i Scale16(__m128i x, __m128i a) {
  // The low half of the product is the whole product, as 255 * 255 + 128 = 65153 still fits an
  // unsigned lane.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(128));
  // The multiplication must be the unsigned one: t can exceed 32767, which a signed one would take
  // as negative.
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// MixPixel() on eight 16-bit lanes.
inline __m128i MixLanes(__m128i s, __m128i d, __m128i a, __m128i inverse) {
  const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inverse)),
                                  _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Each pixel's alpha lane copied into its four lanes (two pixels of 16-bit channels).
inline __m128i AlphaLanes(__m128i pixels16) {
  // 0xFF selects lane 3 four times. Alpha is there because it is the pixel's top byte, stored last
  // on x86.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// Does OverPixel() on four pixels at a time, widened to 16-bit lanes in two halves. The constant
// must be within 0..255 for the lane arithmetic to hold.
void Sse2Over(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t constant) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i factor = _mm_set1_epi16(static_cast<short>(constant));
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    // Unaligned loads, because a run can start at any pixel of a row.
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i s_lo = _mm_unpacklo_epi8(s, zero);
    __m128i s_hi = _mm_unpackhi_epi8(s, zero);
    // Scaling by 255 returns the same value, so it is skipped for speed alone.
    if (constant != 255) {
      s_lo = Scale16(s_lo, factor);
      s_hi = Scale16(s_hi, factor);
    }
    // Reads alpha from the source lanes after scaling, as OverPixel() does.
    const __m128i d_lo = Scale16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, AlphaLanes(s_lo)));
    const __m128i d_hi = Scale16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, AlphaLanes(s_hi)));
    // The saturating byte addition takes the place of the cap in OverPixel(). The packing itself
    // clips nothing, since the lanes hold at most 255.
    const __m128i out = _mm_adds_epu8(_mm_packus_epi16(s_lo, s_hi), _mm_packus_epi16(d_lo, d_hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  // Finishes the last 0 to 3 pixels; a count of 0 is harmless.
  PlainOver(dst + i, src + i, n - i, constant);
}

void Sse2Mix(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t a) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i factor = _mm_set1_epi16(static_cast<short>(a));
  const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - a));
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo =
        MixLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), factor, inverse);
    const __m128i hi =
        MixLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), factor, inverse);
    // The two weights sum to 255, so each lane is already a byte value and packing loses nothing.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  PlainMix(dst + i, src + i, n - i, a);
}

// The same on 256-bit registers: unpacking and packing work within each 128-bit half, so the
// pixels come back in their order.
__attribute__((target("avx2"))) inline __m256i Scale16x16(__m256i x, __m256i a) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i MixLanes16(__m256i s, __m256i d, __m256i a,
                                                          __m256i inverse) {
  const __m256i t =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inverse)),
                       _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// The shuffles act on each 128-bit half separately, so all four pixels get their own alpha.
__attribute__((target("avx2"))) inline __m256i AlphaLanes16(__m256i pixels16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels16, 0xFF), 0xFF);
}

// May run only after HasAvx2() has said yes. The target attribute lets the compiler emit AVX2 here
// even when the rest of the build does not assume it.
__attribute__((target("avx2"))) void Avx2Over(std::uint32_t* dst, const std::uint32_t* src,
                                              std::size_t n, std::uint32_t constant) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i factor = _mm256_set1_epi16(static_cast<short>(constant));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    // The low unpack takes pixels 0, 1, 4, 5 and the high one 2, 3, 6, 7; packing the two later
    // restores 0 to 7.
    __m256i s_lo = _mm256_unpacklo_epi8(s, zero);
    __m256i s_hi = _mm256_unpackhi_epi8(s, zero);
    if (constant != 255) {
      s_lo = Scale16x16(s_lo, factor);
      s_hi = Scale16x16(s_hi, factor);
    }
    const __m256i d_lo =
        Scale16x16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, AlphaLanes16(s_lo)));
    const __m256i d_hi =
        Scale16x16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, AlphaLanes16(s_hi)));
    const __m256i out =
        _mm256_adds_epu8(_mm256_packus_epi16(s_lo, s_hi), _mm256_packus_epi16(d_lo, d_hi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
  }
  // Up to seven pixels remain: SSE2 takes four if it can and the plain loop the rest.
  Sse2Over(dst + i, src + i, n - i, constant);
}

// Needs the same processor check as Avx2Over.
__attribute__((target("avx2"))) void Avx2Mix(std::uint32_t* dst, const std::uint32_t* src,
                                             std::size_t n, std::uint32_t a) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i factor = _mm256_set1_epi16(static_cast<short>(a));
  const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - a));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i lo =
        MixLanes16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), factor, inverse);
    const __m256i hi =
        MixLanes16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), factor, inverse);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
  }
  Sse2Mix(dst + i, src + i, n - i, a);
}

bool HasAvx2() {
  // The processor is asked once, on the first call; initialising a local static is thread-safe.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif  // LINGVARO_BLEND_X86

using OverLoop = void (*)(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t);
using MixLoop = OverLoop;

struct Loops {
  OverLoop over;
  MixLoop mix;
};

// The loops of an implementation; none for one this processor lacks.
std::optional<Loops> LoopsOf(BlendKernel kernel) {
  switch (kernel) {
    case BlendKernel::kPlain:
      return Loops{PlainOver, PlainMix};
#if LINGVARO_BLEND_X86
    case BlendKernel::kSse2:
      return Loops{Sse2Over, Sse2Mix};
    case BlendKernel::kAvx2:
      if (HasAvx2())
        return Loops{Avx2Over, Avx2Mix};
      return std::nullopt;
#endif
    // Without the x86 loops, the SSE2 and AVX2 kernels also end here.
    default:
      return std::nullopt;
  }
}

// The best loops of this processor.
const Loops& BestLoops() {
#if LINGVARO_BLEND_X86
  // Dereferencing is valid because SSE2 has loops in every x86-64 build and AVX2 is requested only
  // when present.
  static const Loops best = *LoopsOf(HasAvx2() ? BlendKernel::kAvx2 : BlendKernel::kSse2);
#else
  static const Loops best = *LoopsOf(BlendKernel::kPlain);
#endif
  return best;
}

}  // namespace

// When it returns false, dst has not been touched.
bool BlendOverSpanWith(BlendKernel kernel, std::uint32_t* dst, const std::uint32_t* src,
                       std::size_t n, std::uint32_t constant) {
  const auto loops = LoopsOf(kernel);
  if (loops)
    loops->over(dst, src, n, constant);
  return loops.has_value();
}

bool BlendMixSpanWith(BlendKernel kernel, std::uint32_t* dst, const std::uint32_t* src,
                      std::size_t n, std::uint32_t a) {
  const auto loops = LoopsOf(kernel);
  if (loops)
    loops->mix(dst, src, n, a);
  return loops.has_value();
}

// The two runs must not overlap with a shift: the vector loops read four or eight pixels before
// writing any, so the result would differ from the plain loop's.
void BlendOverSpan(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                   std::uint32_t constant) {
  BestLoops().over(dst, src, n, constant);
}

void BlendMixSpan(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t a) {
  BestLoops().mix(dst, src, n, a);
}

}  // namespace win::detail
