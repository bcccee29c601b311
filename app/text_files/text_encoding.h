// Encodings of the translator's text files and their byte-order marks.
#pragma once

#include <cstdint>

namespace app {

// Encoding codes as the file commands pass them around.
enum TextEncoding : int {
  kDetectEncoding = -1,  // read: take it from the mark; append: take it from the file
  kAnsi = 0,             // the system's ANSI code page, no mark
  kUtf8 = 1,             // EF BB BF
  kUtf16Le = 2,          // FF FE
  kUtf16Be = 3,          // FE FF
  kUtf32Le = 4,          // FF FE 00 00: recognised, never read or written
  kUtf32Be = 5,          // 00 00 FE FF: recognised, never read or written
};

// Marks are 32-bit little-endian numbers: their low bytes, in file order, are the mark.
// Looks at a file's first four bytes (missing bytes zero), stores the encoding they announce in
// *encoding and returns the mark's length (0 and kAnsi when there is no mark).
int DetectBOM(std::uint32_t first_bytes, int* encoding);

// Stores the mark of an encoding in *bom and returns its length; 0 (and no mark) for ANSI and
// for any unknown code.
int GetBOM(int encoding, std::uint32_t* bom);

}  // namespace app
