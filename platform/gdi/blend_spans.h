// The pixel loops of AlphaBlend on runs of 32-bit pixels (blue, green, red, alpha): a source with
// per-pixel premultiplied alpha over the destination, and a constant-alpha mix. They are built
// with SSE2 (every x86-64) and AVX2 (chosen at run time when the processor has it), each exactly
// equal to the plain loop, which serves other processors and the ends of runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::detail {

// Each channel of dst = s + d * (255 - sA) / 255 (rounded; sums above 255 saturate), where s is
// the source pixel with every channel first scaled by constant / 255 (unless constant is 255).
void BlendOverSpan(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                   std::uint32_t constant);
// Each channel (alpha too) of dst = (s * a + d * (255 - a)) / 255, rounded.
void BlendMixSpan(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t a);

// The implementations, for tests and benchmarks: 0 plain, 1 SSE2, 2 AVX2. One the processor
// lacks is not run: the call returns false.
enum class BlendKernel { kPlain = 0, kSse2 = 1, kAvx2 = 2 };
bool BlendOverSpanWith(BlendKernel kernel, std::uint32_t* dst, const std::uint32_t* src,
                       std::size_t n, std::uint32_t constant);
bool BlendMixSpanWith(BlendKernel kernel, std::uint32_t* dst, const std::uint32_t* src,
                      std::size_t n, std::uint32_t a);

}  // namespace win::detail
