// Wrapping again only from the changed line gives the same lines as wrapping everything anew.
#include <string>
#include <vector>

#include "platform/controls/edit/edit_buffer.h"
#include "platform/controls/edit/edit_font.h"
#include "platform/controls/edit/edit_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"

namespace win::detail::edit {
namespace {

// Runs lists of text replacements through one long-lived layout and checks its line starts after
// each replacement against a layout built from nothing. A WrapCase gives the starting text and its
// edits; the buffer applies an edit and returns what the layout's Splice takes in. The order
// matters: Replace first, then Splice, then ask for lines. The offsets of a later edit count in
// the text as the earlier edits left it.
struct Edit {
  std::size_t begin;
  std::size_t end;
  std::u16string insertion;
};

struct WrapCase {
  const char* name;
  std::u16string initial;
  std::vector<Edit> edits;
};

std::ostream& operator<<(std::ostream& out, const WrapCase& c) {
  return out << c.name;
}

std::vector<std::size_t> LineStarts(EditLayout& layout, const EditBuffer& buffer) {
  std::vector<std::size_t> starts;
  const int count = layout.LineCount(buffer);
  for (int i = 0; i < count; ++i)
    starts.push_back(layout.Line(buffer, i).begin);
  return starts;
}

class EditWrapTest : public win::testing::LayerTest,
                     public ::testing::WithParamInterface<WrapCase> {};

TEST_P(EditWrapTest, ChangedLinesOnlyMatchAFreshLayout) {
  HFONT handle =
      CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kTestFontFaceName);
  EditFont font(handle);
  constexpr int kWidth = 100;  // 12 characters of 8 pixels
  EditBuffer buffer(true);
  EditLayout layout;
  layout.Configure(&font, kWidth, false, buffer.ParagraphCount());
  layout.Splice(buffer.Replace(0, 0, GetParam().initial));
  // The result is dropped: this call makes the layout produce its lines once, so that the first
  // edit meets a layout already in use and not a new one.
  LineStarts(layout, buffer);
  for (const Edit& e : GetParam().edits) {
    layout.Splice(buffer.Replace(e.begin, e.end, e.insertion));
    // The fresh layout needs no Splice, since Configure gets the paragraph count of the text as it
    // now stands.
    EditLayout fresh;
    fresh.Configure(&font, kWidth, false, buffer.ParagraphCount());
    EXPECT_EQ(LineStarts(layout, buffer), LineStarts(fresh, buffer))
        << "after replacing [" << e.begin << ", " << e.end << ")";
  }
  DeleteObject(handle);
}

const std::u16string kWords = u"one two three four five six seven eight nine ten eleven twelve";

// kWords has 62 characters, so typing starts at 62, goes on at 64 after " x" and at 66 after "yz".
INSTANTIATE_TEST_SUITE_P(
    Edits, EditWrapTest,
    ::testing::Values(
        WrapCase{"TypingAtTheEnd", kWords, {{62, 62, u" x"}, {64, 64, u"yz"}, {66, 66, u"w"}}},
        WrapCase{"ShorteningAWordPullsItBack", kWords, {{14, 19, u""}, {8, 13, u"3"}}},
        WrapCase{"LengtheningAWordPushesItOn", kWords, {{4, 7, u"twotwotwo"}}},
        WrapCase{"DeletingTheEnd", kWords, {{40, 62, u""}}},
        WrapCase{"SeveralEditsBeforeTheLayout", kWords, {{30, 30, u"abc "}, {2, 2, u"xx"}}},
        WrapCase{
            "LongWordCutBetweenCharacters", std::u16string(40, u'x'), {{39, 40, u""}, {0, 1, u""}}},
        WrapCase{"BreakingTheParagraph", kWords, {{20, 20, u"\r\n"}, {22, 22, u"q"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::edit
