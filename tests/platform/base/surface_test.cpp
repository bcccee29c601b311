// Surfaces start with the asked colour everywhere, and pixel storage that a surface reuses after
// shrinking reads zero again, although zeros are never written into fresh memory. Sizes whose
// pixels would not fit are refused before any memory is taken.
#include "platform/base/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <new>

namespace win::detail {
namespace {

bool All(const Surface& surface, std::uint32_t value) {
  return std::all_of(surface.pixels.begin(), surface.pixels.end(),
                     [value](std::uint32_t p) { return p == value; });
}

TEST(SurfaceTest, StartsInItsFillColour) {
  for (const std::uint32_t fill : {0u, 0xFF102030u}) {
    SCOPED_TRACE(fill);
    const Surface surface(640, 480, fill);
    EXPECT_EQ(surface.pixels.size(), 640u * 480u);
    EXPECT_TRUE(All(surface, fill));
  }
  EXPECT_TRUE(Surface(0, 10).pixels.empty());
}

TEST(SurfaceTest, StorageReusedAfterShrinkingReadsZero) {
  Surface surface(64, 64, 0xFFFFFFFFu);
  surface.pixels.resize(16);
  surface.pixels.resize(64 * 64);
  EXPECT_EQ(surface.pixels[15], 0xFFFFFFFFu);
  EXPECT_EQ(std::count(surface.pixels.begin(), surface.pixels.end(), 0u), 64 * 64 - 16);
  surface.pixels.clear();
  surface.pixels.resize(64 * 64);
  EXPECT_TRUE(All(surface, 0));
  surface.pixels.assign(32, 7u);
  surface.pixels.resize(64);
  EXPECT_EQ(std::count(surface.pixels.begin(), surface.pixels.end(), 7u), 32);
  EXPECT_EQ(std::count(surface.pixels.begin(), surface.pixels.end(), 0u), 32);
}

TEST(SurfaceTest, SizesWhosePixelsWouldNotFitAreRefused) {
  struct Case {
    long long width;
    long long height;
    bool allowed;
  };
  const Case cases[] = {
      {kMaxSurfacePixels, 1, true},
      {1, kMaxSurfacePixels, true},
      {kMaxSurfacePixels / 2, 2, true},
      {kMaxSurfacePixels / 2 + 1, 2, false},
      {16384, 16384, true},
      {46341, 46341, false},
      {65536, 65536, false},
      {INT_MAX, INT_MAX, false},
      {0, INT_MAX, true},
      {INT_MAX, -1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Surface::SizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;
  // Products that overflow 32 bits, to a negative count or to exactly zero, are refused too.
  for (const auto& [width, height] : {std::pair{46341, 46341}, std::pair{65536, 65536},
                                      std::pair{INT_MAX, 2}, std::pair{2, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    EXPECT_THROW(Surface(width, height), std::bad_alloc);
  }
}

TEST(SurfaceTest, CopiesKeepEveryPixel) {
  Surface surface(8, 8, 0);
  surface.Set(3, 4, 0xFF00FF00u);
  const Surface copy = surface;
  EXPECT_EQ(copy.At(3, 4), 0xFF00FF00u);
  EXPECT_EQ(copy.At(0, 0), 0u);
}

}  // namespace
}  // namespace win::detail
