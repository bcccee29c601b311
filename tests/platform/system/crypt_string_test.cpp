/*
 * Checks the Base64 conversions of the crypt string calls: encoding with and without line breaks,
 * decoding, refusal of malformed text and the sizes reported for small buffers. Two helpers wrap
 * the usual pair of calls, a size query with a null buffer and then the conversion.
 */
#include "platform/system/crypt_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/last_error.h"

namespace win {
namespace {

// The size changes its meaning between the calls: the query counts the terminating NUL, the
// conversion does not. For "f" it is 5 and then 4, so text[size] is the NUL and the resize drops
// it.
std::u16string Encode(const std::string& bytes, DWORD flags) {
  DWORD size = 0;
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  EXPECT_TRUE(CryptBinaryToStringW(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &size));
  std::u16string text(size, u'?');
  EXPECT_TRUE(
      CryptBinaryToStringW(data, static_cast<DWORD>(bytes.size()), flags, text.data(), &size));
  EXPECT_EQ(text[size], u'\0');
  text.resize(size);
  return text;
}

// The query passes length 0, which means up to the NUL, and the conversion passes the real length,
// so both forms are used. Refused text gives nullopt; empty text gives an empty string.
std::optional<std::string> Decode(const std::u16string& text) {
  DWORD size = 0;
  if (!CryptStringToBinaryW(text.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                            nullptr)) {
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!CryptStringToBinaryW(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64,
                            reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr)) {
    return std::nullopt;
  }
  bytes.resize(size);
  return bytes;
}

TEST(CryptStringTest, EncodesAndDecodesWithAndWithoutLineBreaks) {
  EXPECT_EQ(Encode("", CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF), u"");
  EXPECT_EQ(Encode("f", CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF), u"Zg==");
  // The length 3 is needed because the string would otherwise end before the zero byte.
  EXPECT_EQ(Encode(std::string("\xFF\xFE\x00", 3), CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF),
            u"//4A");
  EXPECT_EQ(Encode("foob", CRYPT_STRING_BASE64), u"Zm9vYg==\r\n");

  // 100 bytes make 136 characters, so the text has lines of 64, 64 and 8.
  const std::string long_bytes(100, '\x5A');
  const std::u16string lines = Encode(long_bytes, CRYPT_STRING_BASE64);
  ASSERT_EQ(lines.find(u"\r\n"), 64u) << "a line break after every 64 characters";
  EXPECT_EQ(Decode(lines), long_bytes) << "line breaks are skipped when decoding";
  EXPECT_EQ(Decode(u"  Zm9v\tYg==\n"), "foob");
  EXPECT_EQ(Decode(u""), "");
}

// In order: padding cut short, a foreign character, data after the padding, a letter beyond ASCII,
// the URL alphabet's "-" and "_", and a stray character at the end. The size query alone must
// already refuse them.
TEST(CryptStringTest, RefusesWhatIsNotBase64) {
  for (const char16_t* text :
       {u"Zm9vYg=", u"Zm9v!g==", u"Zm9vYg==Zg==", u"Zm9\u00e9Yg==", u"-_-_", u"Zm9vYg==x"}) {
    DWORD size = 0;
    EXPECT_FALSE(
        CryptStringToBinaryW(text, 0, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr))
        << std::string(text, text + std::char_traits<char16_t>::length(text));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  }
}

TEST(CryptStringTest, SmallBuffersReportTheSizeNeeded) {
  BYTE two[2];
  DWORD size = sizeof two;
  EXPECT_FALSE(
      CryptStringToBinaryW(u"Zm9vYg==", 0, CRYPT_STRING_BASE64, two, &size, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);

  const BYTE bytes[] = {'f', 'o', 'o', 'b'};
  char16_t text[4];
  DWORD length = 4;
  EXPECT_FALSE(
      CryptBinaryToStringW(bytes, 4, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, text, &length));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  // Eight characters and the NUL; the failed call counts the terminator just as a size query does.
  EXPECT_EQ(length, 9u);
}

}  // namespace
}  // namespace win
