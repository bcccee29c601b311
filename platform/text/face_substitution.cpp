#include "platform/text/face_substitution.h"

#include <algorithm>
#include <array>

#include "platform/text/font_names.h"
#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

struct Substitute {
  const char* face;  // compared without letter case
  const char* family;
  const char* language;
};

// Faces of the other system and what stands in for them here.
constexpr std::array kSubstitutes = {
    Substitute{"Tahoma", "sans-serif", ""},
    Substitute{"MS Sans Serif", "sans-serif", ""},
    Substitute{"Microsoft Sans Serif", "sans-serif", ""},
    Substitute{"MS Shell Dlg", "sans-serif", ""},
    Substitute{"MS Shell Dlg 2", "sans-serif", ""},
    Substitute{"System", "sans-serif", ""},
    Substitute{"Arial", "sans-serif", ""},
    Substitute{"Arial Unicode MS", "sans-serif", ""},
    Substitute{"Verdana", "sans-serif", ""},
    Substitute{"Segoe UI", "sans-serif", ""},
    Substitute{"Trebuchet MS", "sans-serif", ""},
    Substitute{"Lucida Sans Unicode", "sans-serif", ""},
    Substitute{"Helvetica", "sans-serif", ""},
    Substitute{"Times New Roman", "serif", ""},
    Substitute{"MS Serif", "serif", ""},
    Substitute{"Georgia", "serif", ""},
    Substitute{"Courier New", "monospace", ""},
    Substitute{"Courier", "monospace", ""},
    Substitute{"Lucida Console", "monospace", ""},
    Substitute{"Consolas", "monospace", ""},
    Substitute{"Fixedsys", "monospace", ""},
    Substitute{"Terminal", "monospace", ""},
    Substitute{"SimSun", "sans-serif", "zh-cn"},
    Substitute{"NSimSun", "sans-serif", "zh-cn"},
    Substitute{"SimHei", "sans-serif", "zh-cn"},
    Substitute{"MS Song", "sans-serif", "zh-cn"},
    Substitute{"Microsoft YaHei", "sans-serif", "zh-cn"},
    Substitute{"KaiTi", "sans-serif", "zh-cn"},
    Substitute{"FangSong", "sans-serif", "zh-cn"},
    Substitute{"\xE5\xAE\x8B\xE4\xBD\x93", "sans-serif", "zh-cn"},              // Song
    Substitute{"\xE6\x96\xB0\xE5\xAE\x8B\xE4\xBD\x93", "sans-serif", "zh-cn"},  // new Song
    Substitute{"\xE9\xBB\x91\xE4\xBD\x93", "sans-serif", "zh-cn"},              // Hei
    Substitute{"MingLiU", "sans-serif", "zh-tw"},
    Substitute{"PMingLiU", "sans-serif", "zh-tw"},
    Substitute{"Microsoft JhengHei", "sans-serif", "zh-tw"},
    Substitute{"\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94", "sans-serif", "zh-tw"},              // Ming
    Substitute{"\xE6\x96\xB0\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94", "sans-serif", "zh-tw"},  // new
    Substitute{"MS Gothic", "sans-serif", "ja"},
    Substitute{"MS PGothic", "sans-serif", "ja"},
    Substitute{"MS Mincho", "sans-serif", "ja"},
    Substitute{"MS UI Gothic", "sans-serif", "ja"},
    Substitute{"Meiryo", "sans-serif", "ja"},
    Substitute{"Gulim", "sans-serif", "ko"},
    Substitute{"Dotum", "sans-serif", "ko"},
    Substitute{"Batang", "sans-serif", "ko"},
    Substitute{"Malgun Gothic", "sans-serif", "ko"},
    Substitute{"Angsana New", "sans-serif", "th"},
    Substitute{"AngsanaUPC", "sans-serif", "th"},
    Substitute{"Browallia New", "sans-serif", "th"},
    Substitute{"BrowalliaUPC", "sans-serif", "th"},
    Substitute{"Cordia New", "sans-serif", "th"},
    Substitute{"CordiaUPC", "sans-serif", "th"},
    Substitute{"DilleniaUPC", "sans-serif", "th"},
    Substitute{"EucrosiaUPC", "sans-serif", "th"},
    Substitute{"FreesiaUPC", "sans-serif", "th"},
    Substitute{"IrisUPC", "sans-serif", "th"},
    Substitute{"JasmineUPC", "sans-serif", "th"},
    Substitute{"KodchiangUPC", "sans-serif", "th"},
    Substitute{"LilyUPC", "sans-serif", "th"},
    Substitute{"Leelawadee", "sans-serif", "th"},
};

// Language implied by a character set when the face does not imply one.
const char* LanguageOfCharset(std::uint8_t charset) {
  switch (charset) {
    case 128:
      return "ja";  // SHIFTJIS_CHARSET
    case 129:
      return "ko";  // HANGUL_CHARSET
    case 134:
      return "zh-cn";  // GB2312_CHARSET
    case 136:
      return "zh-tw";  // CHINESEBIG5_CHARSET
    case 161:
      return "el";  // GREEK_CHARSET
    case 162:
      return "tr";  // TURKISH_CHARSET
    case 163:
      return "vi";  // VIETNAMESE_CHARSET
    case 177:
      return "he";  // HEBREW_CHARSET
    case 178:
      return "ar";  // ARABIC_CHARSET
    case 186:
      return "lt";  // BALTIC_CHARSET
    case 204:
      return "ru";  // RUSSIAN_CHARSET
    case 222:
      return "th";  // THAI_CHARSET
    case 238:
      return "cs";  // EASTEUROPE_CHARSET
    default:
      return "";
  }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

std::string Trim(std::string s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

std::string FaceNameToUtf8(std::u16string_view face_name) {
  std::string out;
  for (const CodePoint& cp : DecodeUtf16(face_name)) {
    char32_t c = cp.value;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

FaceChoice ChooseFace(std::u16string_view face_name, std::uint8_t charset) {
  FaceChoice choice;
  std::string name = Trim(FaceNameToUtf8(face_name));
  if (EqualsIgnoringCase(name, FaceNameToUtf8(kTestFontFaceName))) {
    choice.kind = FaceKind::kTest;
    return choice;
  }
  if (EqualsIgnoringCase(name, FaceNameToUtf8(kSymbolFontFaceName))) {
    choice.kind = FaceKind::kSymbol;
    return choice;
  }
  choice.language = LanguageOfCharset(charset);
  for (const Substitute& s : kSubstitutes) {
    if (EqualsIgnoringCase(name, s.face)) {
      choice.families.push_back(s.family);
      if (*s.language)
        choice.language = s.language;
      return choice;
    }
  }
  // An unknown face is asked for by its own name, with the sans-serif family behind it.
  if (!name.empty())
    choice.families.push_back(name);
  choice.families.push_back("sans-serif");
  return choice;
}

}  // namespace win::detail::text
