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

// Hostile pictures: valid files, small enough for a page, whose decoding costs far more than
// their picture needs unless the decoder stops where the picture is complete.

// A PNG of `width` x `height` transparent pixels (8-bit RGBA) whose one IDAT chunk inflates to
// `zero_mebibytes` MiB of zeros, at about 1 KB for each MiB: the rows take the first bytes, the
// rest is surplus.
std::string PngOfSurplusZeros(int width, int height, int zero_mebibytes, bool interlaced = false);
// A PNG of `width` x `height` pixels of one colour (a palette of one), at about 1 KB for each
// MiB of its image data: even the largest picture allowed is quick to make.
std::string PngOfOneColour(int width, int height, Rgba colour);
// A progressive grey JPEG of `width` x `height` black pixels: one scan of its DC coefficients,
// then `ac_scans` scans of its AC coefficients, each a few bytes (runs of empty blocks). With a
// `restart_interval`, restart markers are announced every that many blocks but none comes, so
// that the decoder looks for one at each of those blocks.
std::string ProgressiveJpegOfEmptyScans(int width, int height, int ac_scans,
                                        int restart_interval = 0);
// A progressive JPEG of `width` x `height` black pixels in three components: one scan of the DC
// coefficients of all three, then `refinements` scans that refine them, each a bit a block.
std::string ProgressiveJpegOfDcRefinements(int width, int height, int refinements);
// A GIF of `width` x `height` black pixels (screen and frame; codes of three bits) whose LZW data
// starts with `clear_codes` clear codes; when `with_pixels`, its pixels follow, two codes after
// each further clear code (as a writer that does not compress writes them).
std::string GifOfClearCodes(int width, int height, int clear_codes, bool with_pixels = false);

}  // namespace web_test
