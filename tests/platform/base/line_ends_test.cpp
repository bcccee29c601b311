/*
 * Checks the conversion of line ends between LF and CR LF in both directions, one table of texts
 * serving both functions.
 */
#include "platform/base/line_ends.h"

#include <gtest/gtest.h>

namespace win::detail {
namespace {

struct LineEndCase {
  const char16_t* text;
  const char16_t* crlf;  // WithCrLfLineEnds
  const char16_t* lf;    // WithLfLineEnds
};

// Only a CR directly before an LF belongs to a line end. So "\r\r\n" becomes "\r\n" in the LF
// form, its first CR kept, and a lone CR passes through both ways.
TEST(LineEndsTest, ConvertBothWays) {
  const LineEndCase cases[] = {
      {u"", u"", u""},
      {u"one line", u"one line", u"one line"},
      {u"line one\nline two", u"line one\r\nline two", u"line one\nline two"},
      {u"line one\r\nline two", u"line one\r\nline two", u"line one\nline two"},
      {u"\n", u"\r\n", u"\n"},
      {u"\n\nend\n", u"\r\n\r\nend\r\n", u"\n\nend\n"},
      {u"mixed\r\nand\nends", u"mixed\r\nand\r\nends", u"mixed\nand\nends"},
      {u"lone\rcarriage return\r", u"lone\rcarriage return\r", u"lone\rcarriage return\r"},
      {u"\r\r\n", u"\r\r\n", u"\r\n"},
      {u"\n\r", u"\r\n\r", u"\n\r"},
  };
  for (const LineEndCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(c.text)));
    EXPECT_EQ(WithCrLfLineEnds(c.text), c.crlf);
    EXPECT_EQ(WithLfLineEnds(c.text), c.lf);
  }
}

TEST(LineEndsTest, ATextWithCrLfEndsComesBackWhole) {
  const std::u16string text = u"a\r\nb\r\n\r\nc";
  // Holds because every end here is CR LF; a text with mixed ends would come back with all of them
  // CR LF.
  EXPECT_EQ(WithCrLfLineEnds(WithLfLineEnds(text)), text);
}

}  // namespace
}  // namespace win::detail
