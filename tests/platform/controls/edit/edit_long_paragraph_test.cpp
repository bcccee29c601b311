// A long paragraph is wrapped piece by piece: the pieces give the lines that the whole paragraph
// gives, no piece is shaped longer than it needs, and a pane holding such a paragraph keeps its
// lines, caret and selection.
#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls/edit/edit.h"
#include "platform/controls/edit/edit_wrap.h"
#include "platform/text/dc_text.h"
#include "platform/text/font_cache.h"
#include "platform/text/text_lock.h"
#include "tests/platform/controls/edit/control_host.h"
#include "tests/platform/controls/edit/pane_styles.h"

namespace win::testing {
namespace {

using detail::edit::kWrapPieceUnits;
using detail::edit::WrapParagraph;
namespace text = detail::text;

// A font of fixed advances that records what it is asked to shape: Latin and most other
// characters advance by 8 pixels, CJK ones by 16, combining marks and zero-width spaces by none.
class RecordingFont : public text::TextFont {
 public:
  RecordingFont() : TextFont(text::FontRequest{}) {
    metrics_.em = metrics_.ascent = 12;
    metrics_.average_char_width = metrics_.max_char_width = 8;
  }
  const text::FontMetrics& Metrics() const override { return metrics_; }
  std::u16string FaceName() const override { return u"Recording"; }
  int CharAdvance(char32_t cp) override { return Advance(cp); }
  int ShapeRun(std::u16string_view line, std::size_t begin, std::size_t end, bool rtl,
               std::vector<text::ShapedGlyph>& out, int pen_x) override {
    longest_run = std::max(longest_run, end - begin);
    shaped_units += end - begin;
    std::vector<text::ShapedGlyph> run;
    for (std::size_t i = begin; i < end;) {
      const bool pair = i + 1 < end && line[i] >= 0xD800 && line[i] < 0xDC00;
      text::ShapedGlyph glyph;
      glyph.cluster = i;
      glyph.advance = Advance(pair ? 0x1F600 : line[i]);
      run.push_back(glyph);
      i += pair ? 2 : 1;
    }
    if (rtl)
      std::reverse(run.begin(), run.end());
    for (text::ShapedGlyph& glyph : run) {
      glyph.pen_x = pen_x;
      pen_x += glyph.advance;
      out.push_back(glyph);
    }
    return pen_x;
  }

  std::size_t longest_run = 0;
  std::size_t shaped_units = 0;

 private:
  static int Advance(char32_t cp) {
    if (cp == 0x200B || (cp >= 0x300 && cp < 0x370))
      return 0;
    return cp >= 0x3000 && cp < 0xA000 ? 16 : 8;
  }
  text::FontMetrics metrics_;
};

std::u16string Repeated(std::u16string_view part, std::size_t units) {
  std::u16string text;
  while (text.size() < units)
    text += part;
  return text;
}

// Words of 2 to `longest` letters between single spaces.
std::u16string Words(std::size_t units, std::size_t longest) {
  std::u16string text;
  for (std::size_t i = 0; text.size() < units; ++i) {
    text.append(2 + i % (longest - 1), static_cast<char16_t>(u'a' + i % 26));
    text += u' ';
  }
  return text;
}

struct ParagraphCase {
  const char* name;
  std::u16string text;
  bool rtl = false;
};

std::ostream& operator<<(std::ostream& out, const ParagraphCase& c) {
  return out << c.name;
}

class WrapInPiecesTest : public LayerTest, public ::testing::WithParamInterface<ParagraphCase> {
 protected:
  static constexpr int kWidth = 100;  // twelve Latin characters
  static constexpr std::size_t kSmallPiece = 200;
  RecordingFont font_;
  std::lock_guard<std::recursive_mutex> lock_{text::TextEngineMutex()};
};

// Pieces far smaller than the paragraph (each boundary a chance to decide a line wrongly) give
// exactly the lines of the paragraph wrapped in one piece.
TEST_P(WrapInPiecesTest, PiecesGiveTheLinesOfTheWholeParagraph) {
  const ParagraphCase& c = GetParam();
  const std::vector<std::size_t> whole =
      WrapParagraph(font_, c.text, c.rtl, kWidth, std::numeric_limits<std::size_t>::max());
  ASSERT_GT(whole.size(), 20u);
  EXPECT_EQ(WrapParagraph(font_, c.text, c.rtl, kWidth, kSmallPiece), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, WrapInPiecesTest,
    ::testing::Values(ParagraphCase{"NoSpaces", std::u16string(5000, u'x')},
                      ParagraphCase{"Words", Words(5000, 9)},
                      ParagraphCase{"WordsWiderThanTheLine", Words(5000, 40)},
                      ParagraphCase{"Chinese", Repeated(u"翻译中文的句子，", 3000)},
                      ParagraphCase{"Thai", Repeated(u"ภาษาไทยง่ายนิดเดียว ", 3000)},
                      ParagraphCase{"SurrogatePairs", Repeated(u"😀", 3001)},
                      ParagraphCase{"MarksLongerThanAPiece",
                                    u"a" + std::u16string(700, u'\u0301') + Words(3000, 9)},
                      ParagraphCase{"BlanksLongerThanALine",
                                    Repeated(u"word" + std::u16string(130, u' '), 5000)},
                      ParagraphCase{"RightToLeft", Repeated(u"שלום עולם ", 5000), true}),
    [](const auto& info) { return std::string(info.param.name); });

// The cost of a long paragraph stays per piece: no run shaped is longer than a piece, and the
// overlap of the pieces (a line and a look-ahead each) adds little to the paragraph.
TEST(WrapInPiecesCostTest, NoShapingCoversMoreThanAPiece) {
  const std::lock_guard<std::recursive_mutex> lock(text::TextEngineMutex());
  for (const std::u16string& paragraph : {std::u16string(32767, u'x'), Words(32767, 9)}) {
    RecordingFont font;
    const std::vector<std::size_t> starts = WrapParagraph(font, paragraph, false, 700);
    EXPECT_GT(starts.size(), 300u);
    EXPECT_LE(font.longest_run, kWrapPieceUnits + 1);
    EXPECT_LE(font.shaped_units, paragraph.size() * 11 / 10);
  }
}

class EditLongParagraphTest : public ControlHostTest {
 protected:
  HWND Pane() {
    return CreateChild(kEditClassName, kPaneStyle, WS_EX_CLIENTEDGE, {0, 0, 710, 135});
  }
  static int CharactersPerLine(HWND pane) {
    RECT r{};
    SendMessageW(pane, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return (r.right - r.left) / 8;  // the test font's advance
  }
  // The longest text the test font keeps shaped for drawing.
  std::size_t LongestKeptShape() const {
    LOGFONTW lf{};
    GetObjectW(font_, sizeof(lf), &lf);
    const std::lock_guard<std::recursive_mutex> lock(text::TextEngineMutex());
    const std::shared_ptr<text::TextFont> font = text::RealiseFont(text::RequestFromLogFont(lf));
    std::size_t longest = 0;
    for (bool rtl : {false, true}) {
      for (const auto& [line, shaped] : font->ShapedCache(rtl))
        longest = std::max(longest, line.size());
    }
    return longest;
  }
};

// Drawing a pane with a paragraph of 32,767 units keeps the shapes of its lines only, never of
// the whole paragraph (which held the glyphs of every character as long as the font lived).
TEST_F(EditLongParagraphTest, TheWholeParagraphIsNeverKeptShaped) {
  HWND pane = Pane();
  const std::u16string paragraph(32767, u'x');
  SetWindowTextW(pane, paragraph.c_str());
  UpdateWindow(pane);
  EXPECT_GT(SendMessageW(pane, EM_GETLINECOUNT, 0, 0), 300);
  EXPECT_GT(LongestKeptShape(), 0u);
  EXPECT_LE(LongestKeptShape(), kWrapPieceUnits);
}

// The selections that Ctrl+End, Home, Shift+Up and Shift+End leave, counted back from the end of
// the text.
std::vector<std::pair<long, long>> SelectionsFromTheEnd(HWND pane, std::size_t length) {
  std::vector<std::pair<long, long>> seen;
  SetFocus(pane);
  for (auto [vk, modifiers] : {std::pair{VK_END, kCtrl}, std::pair{VK_HOME, kNoModifiers},
                               std::pair{VK_UP, kShift}, std::pair{VK_END, kShift}}) {
    PressKey(vk, modifiers);
    DWORD start = 0, end = 0;
    SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    seen.emplace_back(static_cast<long>(length) - start, static_cast<long>(length) - end);
  }
  return seen;
}

// Every line of a paragraph without spaces holds as many characters as fit, across the pieces;
// the caret and a selection move over its last lines as over those of a short paragraph.
TEST_F(EditLongParagraphTest, LinesCaretAndSelectionFollowALongParagraph) {
  HWND pane = Pane();
  const std::u16string paragraph(32767, u'x');
  SetWindowTextW(pane, paragraph.c_str());
  const int per_line = CharactersPerLine(pane);
  const int lines = (32767 + per_line - 1) / per_line;
  ASSERT_EQ(SendMessageW(pane, EM_GETLINECOUNT, 0, 0), lines);
  for (int line = 0; line < lines; line += 37)
    EXPECT_EQ(SendMessageW(pane, EM_LINEINDEX, line, 0), line * per_line) << line;
  EXPECT_EQ(SendMessageW(pane, EM_LINEFROMCHAR, 32767, 0), lines - 1);

  HWND short_pane = Pane();
  const std::u16string short_paragraph(2 * per_line + 32767 % per_line, u'x');
  SetWindowTextW(short_pane, short_paragraph.c_str());
  EXPECT_EQ(SelectionsFromTheEnd(pane, paragraph.size()),
            SelectionsFromTheEnd(short_pane, short_paragraph.size()));
  RECT text{};
  SendMessageW(pane, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), lines - (text.bottom - text.top) / 16)
      << "the caret's line is shown, at the bottom";
}

// A paragraph of words wraps after the last word that fits on every line, across the pieces.
TEST_F(EditLongParagraphTest, WordsWrapAfterTheLastWordThatFits) {
  HWND pane = Pane();
  std::u16string paragraph;
  while (paragraph.size() + 5 <= 32767)
    paragraph += u"abcd ";  // a word of 32 pixels and its space of 8
  SetWindowTextW(pane, paragraph.c_str());
  const int words_per_line = (CharactersPerLine(pane) * 8 + 8) / 40;
  const int lines = static_cast<int>(paragraph.size() / 5 + words_per_line - 1) / words_per_line;
  ASSERT_EQ(SendMessageW(pane, EM_GETLINECOUNT, 0, 0), lines);
  for (int line = 0; line < lines; line += 29)
    EXPECT_EQ(SendMessageW(pane, EM_LINEINDEX, line, 0), line * words_per_line * 5) << line;
}

}  // namespace
}  // namespace win::testing
