// Whole text files read into and written from Unicode texts, with byte-order marks. Every call
// opens and closes its file; files are read and written in one piece and must fit in memory.
#pragma once

#include <string>
#include <string_view>

#include "app/text_files/text_encoding.h"

namespace app {

// Reads a whole file. *encoding is kDetectEncoding (it then receives the code the file's mark
// announces, kAnsi without one) or the encoding to read with; a mark of another encoding is then
// read as content. Returns the empty text when the code is unknown, the file cannot be opened,
// holds 2 GiB or more, is UTF-32 or converts to nothing.
std::u16string ReadTextFile(std::u16string_view path, int* encoding);

// Writes a text into a file. Without append the file is created or emptied and starts with the
// encoding's mark; with append the text goes after the existing content, without a mark. When
// appending, *encoding may be kDetectEncoding: the existing file's mark decides, and a missing or
// empty file gets default_encoding; the caller receives the code used. Returns false when the
// code is refused (unknown, UTF-32, detection without append), the file cannot be opened, the
// text does not convert or the system does not take all of it.
bool WriteTextFile(std::u16string_view path, std::u16string_view text, bool append, int* encoding,
                   int default_encoding);

}  // namespace app
