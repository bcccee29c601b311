// The paragraph index of an Edit's text stays equal to a fresh split after any replacement.
#include "platform/controls/edit/edit_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace win::detail::edit {
namespace {

// Reads the paragraphs through the buffer's own index, so a stale index shows up as a difference
// from FreshSplit.
std::vector<std::u16string> Paragraphs(const EditBuffer& b) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < b.ParagraphCount(); ++i)
    out.emplace_back(b.ParagraphText(i));
  return out;
}

// Only the full pair "\r\n" separates paragraphs; a lone "\r" or "\n" stays in the text. There is
// one more paragraph than there are pairs, so empty text gives one empty paragraph and "ab\r\n"
// gives "ab" and "".
std::vector<std::u16string> FreshSplit(const std::u16string& text) {
  std::vector<std::u16string> out;
  std::size_t start = 0;
  for (std::size_t cr = text.find(u"\r\n"); cr != std::u16string::npos;
       cr = text.find(u"\r\n", start)) {
    out.push_back(text.substr(start, cr - start));
    start = cr + 2;
  }
  out.push_back(text.substr(start));
  return out;
}

// The range from begin up to but not including end counts UTF-16 units in initial; equal values
// mean a pure insertion.
struct ReplaceCase {
  const char* name;
  std::u16string initial;
  std::size_t begin;
  std::size_t end;
  std::u16string insertion;
};

// GoogleTest finds this by argument type and prints the case name for a parameter instead of its
// raw bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.name;
}

class EditBufferTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(EditBufferTest, ParagraphsMatchAFreshSplit) {
  const ReplaceCase& c = GetParam();
  EditBuffer buffer(true);
  buffer.Replace(0, 0, c.initial);
  // The first call fills an empty buffer; this one has to update an index that already exists.
  buffer.Replace(c.begin, c.end, c.insertion);
  std::u16string expected = c.initial;
  expected.replace(c.begin, c.end - c.begin, c.insertion);
  EXPECT_EQ(buffer.Text(), expected);
  EXPECT_EQ(Paragraphs(buffer), FreshSplit(expected));
}

// Several cases make or break a pair at the edge of the replaced range. Inserting "\n" at 3 in
// "ab\rcd" completes a break and gives two paragraphs, while deleting unit 2 of "ab\r\ncd\r\nef"
// leaves "ab\ncd" and "ef". ReplaceAcrossParagraphs turns its text into "aX\r\nY\r\nd", three
// paragraphs.
INSTANTIATE_TEST_SUITE_P(
    Replacements, EditBufferTest,
    ::testing::Values(ReplaceCase{"TypeAtEnd", u"ab\r\ncd", 6, 6, u"e"},
                      ReplaceCase{"InsertLineBreak", u"abcd", 2, 2, u"\r\n"},
                      ReplaceCase{"DeleteLineBreak", u"ab\r\ncd\r\nef", 2, 4, u""},
                      ReplaceCase{"DeleteOnlyTheCr", u"ab\r\ncd\r\nef", 2, 3, u""},
                      ReplaceCase{"DeleteOnlyTheLf", u"ab\r\ncd\r\nef", 3, 4, u""},
                      ReplaceCase{"LfCompletesALoneCr", u"ab\rcd", 3, 3, u"\n"},
                      ReplaceCase{"CrCompletesALoneLf", u"ab\ncd", 2, 2, u"\r"},
                      ReplaceCase{"InsertBetweenCrAndLf", u"ab\r\ncd", 3, 3, u"x"},
                      ReplaceCase{"ReplaceAcrossParagraphs", u"a\r\nb\r\nc\r\nd", 1, 7, u"X\r\nY"},
                      ReplaceCase{"ReplaceEverything", u"a\r\nb", 0, 4, u"\r\n\r\n"},
                      ReplaceCase{"EndsWithLineBreak", u"ab", 2, 2, u"\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditBufferSingleLine, KeepsLineBreaksInsideOneParagraph) {
  EditBuffer buffer(false);
  buffer.Replace(0, 0, u"a\r\nb");
  ASSERT_EQ(buffer.ParagraphCount(), 1u);
  EXPECT_EQ(buffer.ParagraphText(0), u"a\r\nb");
}

// In "ab\r\ncd" the break fills positions 2 and 3, and "cd" starts at 4. Position 6 is the text
// length, a valid caret position that belongs to the last paragraph.
TEST(EditBufferLookup, APositionOnALineBreakBelongsToTheLineItEnds) {
  EditBuffer buffer(true);
  buffer.Replace(0, 0, u"ab\r\ncd");
  EXPECT_EQ(buffer.ParagraphOf(2), 0u);
  EXPECT_EQ(buffer.ParagraphOf(3), 0u);
  EXPECT_EQ(buffer.ParagraphOf(4), 1u);
  EXPECT_EQ(buffer.ParagraphOf(6), 1u);
}

}  // namespace
}  // namespace win::detail::edit
