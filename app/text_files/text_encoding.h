// Encodings of the translator's text files and their byte-order marks.
#pragma once

#include <cstdint>
#include <string_view>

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
// Looks at a file's first bytes: `first_bytes` holds up to four of them (missing ones zero) and
// `byte_count` says how many the file has. A mark counts only when all its bytes are there, so a
// file of the two bytes FF FE is UTF-16 and not UTF-32. Stores the encoding the mark announces in
// *encoding and returns the mark's length (0 and kAnsi when there is no mark).
int DetectBOM(std::uint32_t first_bytes, int byte_count, int* encoding);

// The same for a file's bytes (all of them, or the start that was read), where a UTF-32 mark counts
// only when UTF-32 text follows (whole four-byte units, each a Unicode character): FF FE 00 00
// followed by anything else is a UTF-16 little-endian file whose text starts with U+0000, and 00 00
// FE FF is then no mark. A file of just the four mark bytes stays UTF-32.
int DetectFileBOM(std::string_view content, int* encoding);

// Stores the mark of an encoding in *bom and returns its length; 0 (and no mark) for ANSI and
// for any unknown code.
int GetBOM(int encoding, std::uint32_t* bom);

}  // namespace app
