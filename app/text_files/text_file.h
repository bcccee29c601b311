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

// Writes a text into a file. Without append the file's new content is the encoding's mark and
// the text; with append the text follows the existing content, without a mark. When appending,
// *encoding may be kDetectEncoding: the existing file's mark decides, and a missing or empty file
// gets default_encoding; the caller receives the code used. The file is replaced as a whole
// (win::ReplaceFileContentW), so it holds its old content or all of the new, never a part; links
// stay: a symbolic link's file is written (and created when missing), and a file with several
// hard links is written in place, so that every name sees the new content (a crash during that
// write can leave it partly written).
// Returns false, with the file untouched, when the code is refused (unknown, UTF-32, detection
// without append or without a usable default), the file cannot be read for appending, the text
// does not convert, or the new content cannot be written completely.
bool WriteTextFile(std::u16string_view path, std::u16string_view text, bool append, int* encoding,
                   int default_encoding);

}  // namespace app
