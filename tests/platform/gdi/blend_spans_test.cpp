// The vector loops of AlphaBlend give exactly what the plain loop gives, on runs of every length
// (so the ends of runs are covered) and pixels of every kind: opaque, transparent, partly
// transparent, and colours above their alpha, which saturate.
#include "platform/gdi/blend_spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace win::detail {
namespace {

std::vector<std::uint32_t> Pixels(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> pixels(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t p = random();
    switch (i % 4) {
      case 0:
        p |= 0xFF000000u;  // opaque
        break;
      case 1:
        p &= 0x00FFFFFFu;  // transparent, colours left (not premultiplied)
        break;
      case 2: {  // premultiplied
        const std::uint32_t a = p >> 24;
        p = (a << 24) | ((p & 0xFF) * a / 255) | (((p >> 8) & 0xFF) * a / 255) << 8 |
            (((p >> 16) & 0xFF) * a / 255) << 16;
        break;
      }
      default:
        break;  // any bytes
    }
    pixels[i] = p;
  }
  return pixels;
}

const BlendKernel kVectorKernels[] = {BlendKernel::kSse2, BlendKernel::kAvx2};
const std::uint32_t kConstants[] = {1, 77, 128, 254, 255};

TEST(BlendSpansTest, VectorLoopsMatchThePlainLoop) {
  for (std::size_t n = 0; n <= 37; ++n) {
    const auto source = Pixels(n, 7 + static_cast<std::uint32_t>(n));
    const auto dest = Pixels(n, 1000 + static_cast<std::uint32_t>(n));
    for (std::uint32_t constant : kConstants) {
      auto over = dest;
      ASSERT_TRUE(BlendOverSpanWith(BlendKernel::kPlain, over.data(), source.data(), n, constant));
      auto mix = dest;
      ASSERT_TRUE(BlendMixSpanWith(BlendKernel::kPlain, mix.data(), source.data(), n, constant));
      for (BlendKernel kernel : kVectorKernels) {
        auto vector_over = dest;
        if (!BlendOverSpanWith(kernel, vector_over.data(), source.data(), n, constant))
          continue;  // not on this processor
        EXPECT_EQ(vector_over, over) << "over, n " << n << ", constant " << constant << ", kernel "
                                     << static_cast<int>(kernel);
        auto vector_mix = dest;
        ASSERT_TRUE(BlendMixSpanWith(kernel, vector_mix.data(), source.data(), n, constant));
        EXPECT_EQ(vector_mix, mix) << "mix, n " << n << ", constant " << constant << ", kernel "
                                   << static_cast<int>(kernel);
      }
      auto chosen = dest;
      BlendOverSpan(chosen.data(), source.data(), n, constant);
      EXPECT_EQ(chosen, over);
    }
  }
}

TEST(BlendSpansTest, PixelRules) {
  struct Case {
    const char* name;
    std::uint32_t source;
    std::uint32_t dest;
    std::uint32_t constant;
    std::uint32_t over;
    std::uint32_t mix;
  };
  const Case cases[] = {
      {"opaque", 0xFF102030, 0x00FFFFFF, 255, 0xFF102030, 0xFF102030},
      {"transparent", 0x00000000, 0x80405060, 255, 0x80405060, 0x00000000},
      {"half", 0x80800000, 0x000000FF, 255, 0x8080007F, 0x80800000},
      // Colours above the alpha saturate instead of spilling into the next channel.
      {"saturating", 0x10FF0000, 0x00FF0000, 255, 0x10FF0000, 0x10FF0000},
      {"constant half", 0x00FF0000, 0x000000FF, 128, 0x008000FF, 0x0080007F},
      {"constant over", 0xFF0000FF, 0x00FF0000, 128, 0x807F0080, 0x807F0080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t over = c.dest;
    BlendOverSpanWith(BlendKernel::kPlain, &over, &c.source, 1, c.constant);
    EXPECT_EQ(over, c.over) << std::hex << over;
    std::uint32_t mix = c.dest;
    BlendMixSpanWith(BlendKernel::kPlain, &mix, &c.source, 1, c.constant);
    EXPECT_EQ(mix, c.mix) << std::hex << mix;
  }
}

}  // namespace
}  // namespace win::detail
