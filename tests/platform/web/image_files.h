// Image files made in code for the browser's tests: PNG, JPEG and GIF encodings of small
// pictures, so that no test carries binary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace web_test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A picture of one colour.
std::vector<Rgba> Fill(int width, int height, Rgba colour);

std::string EncodePng(int width, int height, const std::vector<Rgba>& pixels,
                      bool interlaced = false);
std::string EncodeJpeg(int width, int height, const std::vector<Rgba>& pixels, int quality = 95);
// Palette indexes (a palette of up to 256 colours); `transparent` is an index or -1.
std::string EncodeGif(int width, int height, const std::vector<std::uint8_t>& indexes,
                      const std::vector<Rgba>& palette, int transparent = -1,
                      bool interlaced = false);

}  // namespace web_test
