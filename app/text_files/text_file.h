// Text files read into and written from Unicode texts, with byte-order marks. Every call opens and
// closes its file; a read takes the start of a file, a write or an append makes its whole content
// in one piece, which must fit in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/text_files/text_encoding.h"

namespace app {

// Reads the text at the start of a file: its first max_length code units (a surrogate pair is
// never cut in two), from no more of the file than that many units can take in any encoding, so a
// long file costs no more than a short one; the rest of the file is never read. *encoding is
// kDetectEncoding (it then receives the code the file's mark announces, kAnsi without one) or the
// encoding to read with; a mark of another encoding is then read as content. The mark, and whether
// UTF-32 text follows a UTF-32 mark, are told from the bytes read. Returns the empty text when the
// code is unknown, the file cannot be opened or is no regular file (a FIFO or a device is refused
// without being opened, so the call never waits), holds 2 GiB or more, is UTF-32 or converts to
// nothing.
std::u16string ReadTextFile(std::u16string_view path, int* encoding, std::size_t max_length);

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
