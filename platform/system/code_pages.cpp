/*
 * Converts text between UTF-16 and the code pages listed in one table, which also maps character
 * set names to code pages. The Windows-style functions check their arguments, convert into a
 * string of their own, then copy it to the caller's buffer and report errors through SetLastError.
 * They and the simpler string functions meet in DecodeBytes and EncodeText, which choose between
 * the UTF-8 codec written here and iconv. Bad input is replaced, or refused when the caller asks
 * for strict conversion and the path supports it.
 */
#include "platform/system/code_pages.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <vector>

#include "platform/system/code_pages_internal.h"
#include "platform/system/last_error.h"

namespace win {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A null iconv_name marks the page that the UTF-8 codec handles. A row with six names, such as
// 932, has no room for the nullptr, so loops over the names must stop at the array's end too.
struct CodePageInfo {
  UINT code_page;
  const char* iconv_name;
  std::array<const char*, 6> charset_names;  // MIME and locale names; nullptr ends the list
};

// Code pages the layer can convert. UTF-8 is handled by its own codec (below), so that invalid
// sequences are replaced exactly as the rules for UTF-8 decoders require.
constexpr CodePageInfo kCodePages[] = {
    {65001, nullptr, {"utf-8", "utf8", nullptr}},
    {1250, "CP1250", {"windows-1250", "cp1250", "x-cp1250", nullptr}},
    {1251, "CP1251", {"windows-1251", "cp1251", "x-cp1251", nullptr}},
    {1252, "CP1252", {"windows-1252", "cp1252", "x-cp1252", nullptr}},
    {1253, "CP1253", {"windows-1253", "cp1253", nullptr}},
    {1254, "CP1254", {"windows-1254", "cp1254", nullptr}},
    {1255, "CP1255", {"windows-1255", "cp1255", nullptr}},
    {1256, "CP1256", {"windows-1256", "cp1256", nullptr}},
    {1257, "CP1257", {"windows-1257", "cp1257", nullptr}},
    {1258, "CP1258", {"windows-1258", "cp1258", nullptr}},
    {874, "CP874", {"windows-874", "cp874", "tis-620", "tis620", "iso-8859-11", nullptr}},
    {932, "CP932", {"shift_jis", "shift-jis", "sjis", "windows-31j", "cp932", "ms_kanji"}},
    {936, "CP936", {"gbk", "gb2312", "cp936", "x-gbk", "euc-cn", "windows-936"}},
    {949, "CP949", {"euc-kr", "cp949", "ks_c_5601-1987", "uhc", nullptr}},
    {950, "CP950", {"big5", "cp950", "big5-hkscs", "x-x-big5", nullptr}},
    {54936, "GB18030", {"gb18030", nullptr}},
    {437, "CP437", {"cp437", "ibm437", nullptr}},
    {850, "CP850", {"cp850", "ibm850", nullptr}},
    {866, "CP866", {"cp866", "ibm866", nullptr}},
    {20127, "ASCII", {"us-ascii", "ascii", "ansi_x3.4-1968", nullptr}},
    {20866, "KOI8-R", {"koi8-r", nullptr}},
    {21866, "KOI8-U", {"koi8-u", nullptr}},
    {20932, "EUC-JP", {"euc-jp", "eucjp", nullptr}},
    {28591, "ISO-8859-1", {"iso-8859-1", "iso8859-1", "latin1", "l1", nullptr}},
    {28592, "ISO-8859-2", {"iso-8859-2", "iso8859-2", "latin2", nullptr}},
    {28595, "ISO-8859-5", {"iso-8859-5", "iso8859-5", nullptr}},
    {28597, "ISO-8859-7", {"iso-8859-7", "iso8859-7", nullptr}},
    {28599, "ISO-8859-9", {"iso-8859-9", "iso8859-9", nullptr}},
    {28605, "ISO-8859-15", {"iso-8859-15", "iso8859-15", "latin9", nullptr}},
};

const CodePageInfo* FindCodePage(UINT code_page) {
  for (const auto& info : kCodePages) {
    if (info.code_page == code_page)
      return &info;
  }
  return nullptr;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, which a signed char above
           // 0x7F would be, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// ---- UTF-8 ----

// Decodes UTF-8; each maximal ill-formed subpart becomes one U+FFFD. False when strict and the
// input is ill-formed.
bool DecodeUtf8(std::string_view in, bool strict, std::u16string& out) {
  // Enough for the whole result, as no sequence gives more units than it has bytes: four bytes
  // give two units, a bad byte gives one. The text is appended, so callers clear out first.
  out.reserve(in.size());
  std::size_t i = 0;
  const std::size_t n = in.size();
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int trail = 0;
    // Limits for the second byte only. The cases below narrow them to shut out overlong forms
    // (after E0 and F0), surrogates (after ED) and values above U+10FFFF (after F4).
    unsigned char low = 0x80, high = 0xBF;
    char32_t code = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (b >= 0xC2 && b <= 0xDF) {
      trail = 1;
      code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      trail = 2;
      code = b & 0x0F;
      if (b == 0xE0)
        low = 0xA0;
      if (b == 0xED)
        high = 0x9F;  // no encoded surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      trail = 3;
      code = b & 0x07;
      if (b == 0xF0)
        low = 0x90;
      if (b == 0xF4)
        high = 0x8F;
    } else {
      if (strict)
        return false;
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // k counts the bytes accepted so far, the lead included. The byte that fails is not counted
    // and is decoded afresh: E2 82 41 gives one U+FFFD for the first two bytes and then "A".
    std::size_t k = 1;
    bool ok = true;
    for (; k <= static_cast<std::size_t>(trail); ++k) {
      if (i + k >= n) {
        ok = false;
        break;
      }
      const unsigned char c = static_cast<unsigned char>(in[i + k]);
      const unsigned char lo = k == 1 ? low : 0x80;
      const unsigned char hi = k == 1 ? high : 0xBF;
      if (c < lo || c > hi) {
        ok = false;
        break;
      }
      // Each trail byte adds six bits: E2 82 AC goes from 0x02 through 0x82 to 0x20AC.
      code = (code << 6) | (c & 0x3F);
    }
    if (!ok) {
      if (strict)
        return false;
      out.push_back(kReplacement);
      i += k;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten 0x200 give
      // DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += k;
  }
  return true;
}

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD, or fails when strict.
bool EncodeUtf8(std::u16string_view in, bool strict, std::string& out) {
  out.resize(in.size() * 3);  // no unit needs more than three bytes (a pair needs four for two)
  char* p = out.data();
  // Writes without checking for room; it relies on the size set above.
  auto put = [&p](char32_t c) {
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char16_t u = in[i];
    if (u < 0xD800 || u > 0xDFFF) {
      put(u);
    } else if (u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      // The reverse of the split in DecodeUtf8: D83D DE00 gives 0x10000 + 0xF600 = 0x1F600. The
      // extra step of i passes over the second half.
      put(0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (in[i + 1] - 0xDC00)));
      ++i;
    } else {
      // The string still has its worst-case length here, so callers must not use it after a
      // failure.
      if (strict)
        return false;
      put(kReplacement);
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  return true;
}

// ---- iconv ----

constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// iconv descriptors are not thread-safe; each thread keeps its own, opened on first use.
class ConverterCache {
 public:
  // The cache is thread_local, so this runs when its thread ends.
  ~ConverterCache() {
    for (auto& [key, cd] : converters_)
      iconv_close(cd);
  }
  iconv_t Get(const char* name, bool to_wide) {
    auto key = std::make_pair(std::string(name), to_wide);
    auto it = converters_.find(key);
    if (it == converters_.end()) {
      // iconv_open takes the target first and the source second. The UTF-16 name states the byte
      // order, so iconv puts no byte order mark into the output. A failed open is not kept, and
      // the next call tries again.
      iconv_t cd = to_wide ? iconv_open(kNativeUtf16, name) : iconv_open(name, kNativeUtf16);
      if (cd == reinterpret_cast<iconv_t>(-1))
        return cd;
      it = converters_.emplace(key, cd).first;
    }
    // The last conversion may have stopped at an error or in the middle of a character, and what
    // it left behind must not reach the next text.
    iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return it->second;
  }

 private:
  std::map<std::pair<std::string, bool>, iconv_t> converters_;
};

// The descriptor stays the cache's: callers must not close it, and may use it only on the thread
// that asked.
iconv_t Converter(const char* name, bool to_wide) {
  thread_local ConverterCache cache;
  return cache.Get(name, to_wide);
}

// Windows maps the five unassigned bytes of code page 1252 to the C1 controls of the same value.
bool IsUnassigned1252(unsigned char b) {
  return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Runs iconv over the input as often as needed, dealing with each stop and going on from there.
// iconv moves in_ptr and in_left past what it has converted, so no byte is converted twice.
// Returns a Windows error code; out is written only on success.
DWORD DecodeWithIconv(const CodePageInfo& info, std::string_view in, bool strict,
                      std::u16string& out) {
  iconv_t cd = Converter(info.iconv_name, true);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return ERROR_INVALID_PARAMETER;
  // One unit per byte as a first guess. The extra 16 keep the size above zero, so doubling always
  // makes room.
  std::vector<char16_t> buffer(in.size() + 16);
  char* in_ptr = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  std::size_t produced = 0;
  auto push = [&](char16_t c) {
    if (produced == buffer.size())
      buffer.resize(buffer.size() * 2);
    buffer[produced++] = c;
  };
  while (in_left > 0) {
    char* out_ptr = reinterpret_cast<char*>(buffer.data() + produced);
    std::size_t out_left = (buffer.size() - produced) * sizeof(char16_t);
    const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    // Worked out from the room left, so it also counts what iconv wrote before it stopped at an
    // error. With 20 units and 10 bytes left, 15 are produced.
    produced = buffer.size() - out_left / sizeof(char16_t);
    if (result != static_cast<std::size_t>(-1))
      break;
    // Only the room ran out. The next round takes out_ptr afresh, because resizing may have moved
    // the buffer.
    if (errno == E2BIG) {
      buffer.resize(buffer.size() * 2);
    } else if (errno == EILSEQ) {
      // iconv leaves in_ptr at the start of the bad sequence. Only one byte is dropped, so the one
      // after it gets a chance of its own.
      const unsigned char b = static_cast<unsigned char>(*in_ptr);
      // These bytes count as valid even in strict mode: 0x81 becomes U+0081.
      if (info.code_page == 1252 && IsUnassigned1252(b)) {
        push(b);
      } else {
        if (strict)
          return ERROR_NO_UNICODE_TRANSLATION;
        push(kReplacement);
      }
      ++in_ptr;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {  // EINVAL: a lead byte without its trail at the end
      if (strict)
        return ERROR_NO_UNICODE_TRANSLATION;
      // The unfinished character at the end gives one replacement, however many bytes of it there
      // are.
      push(kReplacement);
      break;
    }
  }
  out.assign(buffer.data(), produced);
  return ERROR_SUCCESS;
}

// The counterpart of DecodeWithIconv, with the same loop. There is no strict mode: what the page
// cannot express becomes default_char, and used_default reports it.
DWORD EncodeWithIconv(const CodePageInfo& info, std::u16string_view in, char default_char,
                      bool& used_default, std::string& out) {
  iconv_t cd = Converter(info.iconv_name, false);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return ERROR_INVALID_PARAMETER;
  std::string buffer(in.size() * 2 + 16, '\0');
  char* in_ptr = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
  std::size_t in_left = in.size() * sizeof(char16_t);
  std::size_t produced = 0;
  auto push = [&](char c) {
    if (produced == buffer.size())
      buffer.resize(buffer.size() * 2);
    buffer[produced++] = c;
  };
  while (in_left > 0) {
    char* out_ptr = buffer.data() + produced;
    std::size_t out_left = buffer.size() - produced;
    const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    produced = buffer.size() - out_left;
    if (result != static_cast<std::size_t>(-1))
      break;
    if (errno == E2BIG) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // An unmappable character, or a lone surrogate: one default character for it.
    used_default = true;
    push(default_char);
    // The input ends in the first half of a surrogate pair. Its default character is already
    // written and nothing follows.
    if (errno == EINVAL)
      break;
    char16_t unit;
    std::memcpy(&unit, in_ptr, sizeof(unit));
    std::size_t skip = sizeof(char16_t);
    // A full pair is skipped as a whole, so an emoji in code page 1252 becomes one '?' and not
    // two. The length test keeps the read of the second unit inside the input.
    if (unit >= 0xD800 && unit <= 0xDBFF && in_left >= 2 * sizeof(char16_t)) {
      char16_t next;
      std::memcpy(&next, in_ptr + sizeof(char16_t), sizeof(next));
      if (next >= 0xDC00 && next <= 0xDFFF)
        skip = 2 * sizeof(char16_t);
    }
    in_ptr += skip;
    in_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Return a stateful encoding to its initial shift state.
  char* out_ptr = buffer.data() + produced;
  std::size_t out_left = buffer.size() - produced;
  iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  produced = buffer.size() - out_left;
  buffer.resize(produced);
  out = std::move(buffer);
  return ERROR_SUCCESS;
}

// Replaces the names for "the current code page" by the actual number; the OEM page is the ANSI
// page here. Null means that the page is not supported.
const CodePageInfo* ResolveCodePage(UINT code_page) {
  if (code_page == CP_ACP || code_page == CP_OEMCP || code_page == CP_THREAD_ACP) {
    code_page = GetACP();
  }
  return FindCodePage(code_page);
}

}  // namespace

namespace detail {

// Returns the error instead of setting the last error, so callers may ignore it. An unsupported
// page leaves out as it was; after any other failure its content must not be used.
DWORD DecodeBytes(UINT code_page, std::string_view bytes, bool strict, std::u16string& out) {
  const CodePageInfo* info = ResolveCodePage(code_page);
  if (!info)
    return ERROR_INVALID_PARAMETER;
  out.clear();
  if (!info->iconv_name) {
    return DecodeUtf8(bytes, strict, out) ? ERROR_SUCCESS : ERROR_NO_UNICODE_TRANSLATION;
  }
  return DecodeWithIconv(*info, bytes, strict, out);
}

// strict matters only for UTF-8, default_char and used_default only for the other pages. A lone
// surrogate replaced in UTF-8 leaves used_default false.
DWORD EncodeText(UINT code_page, std::u16string_view text, bool strict, char default_char,
                 bool& used_default, std::string& out) {
  const CodePageInfo* info = ResolveCodePage(code_page);
  if (!info)
    return ERROR_INVALID_PARAMETER;
  out.clear();
  used_default = false;
  if (!info->iconv_name) {
    return EncodeUtf8(text, strict, out) ? ERROR_SUCCESS : ERROR_NO_UNICODE_TRANSLATION;
  }
  return EncodeWithIconv(*info, text, default_char, used_default, out);
}

}  // namespace detail

BOOL IsValidCodePage(UINT code_page) {
  if (code_page == CP_ACP || code_page == CP_OEMCP)
    return FALSE;
  return FindCodePage(code_page) ? TRUE : FALSE;
}

// The whole name has to match, apart from case: "GB2312" gives 936, while an unlisted spelling
// gives nothing and leaves the choice to the caller.
std::optional<UINT> CodePageFromCharsetName(std::string_view charset) {
  for (const auto& info : kCodePages) {
    for (const char* name : info.charset_names) {
      if (!name)
        break;
      if (EqualsNoCase(name, charset))
        return info.code_page;
    }
  }
  return std::nullopt;
}

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
  // A length of 0 is an error, not an empty text; -1 stands for a zero-terminated string.
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CodePageInfo* info = ResolveCodePage(CodePage);
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // MB_PRECOMPOSED is accepted for most pages but changes nothing; UTF-8 and GB18030 refuse it.
  const DWORD allowed = (info->code_page == CP_UTF8 || info->code_page == 54936)
                            ? MB_ERR_INVALID_CHARS
                            : (MB_ERR_INVALID_CHARS | MB_PRECOMPOSED);
  if (dwFlags & ~allowed) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminator is converted and counted, so "abc" gives 4. With a given length no
  // terminator is added.
  const std::size_t length =
      cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
  std::u16string wide;
  // Passes the resolved number and not CodePage, so that the conversion uses the very page whose
  // flags were checked.
  if (DWORD error = detail::DecodeBytes(info->code_page, std::string_view(lpMultiByteStr, length),
                                        (dwFlags & MB_ERR_INVALID_CHARS) != 0, wide)) {
    SetLastError(error);
    return 0;
  }
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A request for the size still converts everything, so the count is exact and bad input is
  // reported here already.
  if (cchWideChar == 0)
    return static_cast<int>(wide.size());
  if (wide.size() > static_cast<std::size_t>(cchWideChar)) {
    // The buffer gets as much as fits although the call fails; the cut may fall inside a surrogate
    // pair.
    std::copy_n(wide.data(), cchWideChar, lpWideCharStr);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(wide.begin(), wide.end(), lpWideCharStr);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        BOOL* lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CodePageInfo* info = ResolveCodePage(CodePage);
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool utf8 = info->code_page == CP_UTF8;
  // UTF-8 can express every character, so asking for a default character is refused, as on
  // Windows.
  if (utf8 && (lpDefaultChar || lpUsedDefaultChar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // WC_ERR_INVALID_CHARS passes only for UTF-8, so EncodeText is not asked to be strict for
  // another page. WC_NO_BEST_FIT_CHARS is accepted but has no effect on the conversion.
  const DWORD allowed = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  if (dwFlags & ~allowed) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const std::size_t length =
      cchWideChar == -1 ? WideLength(lpWideCharStr) + 1 : static_cast<std::size_t>(cchWideChar);
  std::string bytes;
  bool used_default = false;
  // Only the first byte is used, so a default character of two bytes cannot be given.
  const char default_char = lpDefaultChar ? lpDefaultChar[0] : '?';
  if (DWORD error = detail::EncodeText(info->code_page, std::u16string_view(lpWideCharStr, length),
                                       (dwFlags & WC_ERR_INVALID_CHARS) != 0, default_char,
                                       used_default, bytes)) {
    SetLastError(error);
    return 0;
  }
  // Set before the size checks, so the caller learns it from a size request or a buffer that is
  // too small as well.
  if (lpUsedDefaultChar)
    *lpUsedDefaultChar = used_default ? TRUE : FALSE;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cbMultiByte == 0)
    return static_cast<int>(bytes.size());
  if (bytes.size() > static_cast<std::size_t>(cbMultiByte)) {
    std::memcpy(lpMultiByteStr, bytes.data(), cbMultiByte);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpMultiByteStr, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

// For callers that need no error: bad bytes become U+FFFD, and an unsupported code page gives an
// empty string.
std::u16string MultiByteToWide(std::string_view bytes, UINT code_page) {
  std::u16string out;
  detail::DecodeBytes(code_page, bytes, false, out);
  return out;
}

std::string WideToMultiByte(std::u16string_view text, UINT code_page) {
  std::string out;
  bool used_default = false;
  detail::EncodeText(code_page, text, false, '?', used_default, out);
  return out;
}

// Cuts between characters, where cutting the converted bytes could split one. "aé€" takes 1 + 2 +
// 3 bytes in UTF-8, so a limit of 4 gives "aé".
std::string WideToMultiByteFitting(std::u16string_view text, std::size_t max_bytes,
                                   UINT code_page) {
  std::string whole = WideToMultiByte(text, code_page);
  if (whole.size() <= max_bytes)
    return whole;
  std::string fitting;
  for (std::size_t at = 0; at < text.size();) {
    // Both halves of a pair must be converted together; each alone would count as a lone surrogate
    // and be replaced.
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
                      text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
    const std::size_t units = pair ? 2 : 1;
    const std::string bytes = WideToMultiByte(text.substr(at, units), code_page);
    // Stops at the first character that does not fit, even if a later one is shorter, so the
    // result is always a beginning of the text.
    if (fitting.size() + bytes.size() > max_bytes)
      break;
    fitting += bytes;
    at += units;
  }
  return fitting;
}

}  // namespace win
