// Shaping, ordering and fallback with the installed fonts (fonts-dejavu-core, fonts-noto-core,
// fonts-wqy-microhei, fonts-thai-tlwg-ttf from tools/setup.sh). These tests depend on those
// fonts being present; layout tests that must be exact use the test font instead.
#include <gtest/gtest.h>

#include <set>

#include "platform/text/font_cache.h"
#include "platform/text/shaped_line.h"
#include "tests/platform/text/text_fixture.h"

namespace win::testing_text {
namespace {

using detail::text::FontRequest;
using detail::text::ShapedLine;

std::shared_ptr<detail::text::TextFont> Realise(const char16_t* face, int height,
                                                BYTE charset = 0) {
  FontRequest request;
  request.face_name = face;
  request.height = height;
  request.charset = charset;
  return detail::text::RealiseFont(request);
}

ShapedLine Shape(const char16_t* face, std::u16string_view text, bool rtl = false) {
  return detail::text::ShapeLine(*Realise(face, -16), text, rtl);
}

std::vector<std::size_t> Clusters(const ShapedLine& line) {
  std::vector<std::size_t> out;
  for (const auto& g : line.glyphs)
    out.push_back(g.cluster);
  return out;
}

class InstalledFontsTest : public TextDcTest {};

TEST_F(InstalledFontsTest, ArabicLettersJoinIntoContextualForms) {
  const std::u16string word = u"\u0633\u0644\u0627\u0645";  // salaam
  ShapedLine joined = Shape(u"Tahoma", word);
  ASSERT_FALSE(joined.glyphs.empty());
  int contextual = 0;
  for (const auto& g : joined.glyphs) {
    ShapedLine alone = Shape(u"Tahoma", std::u16string(1, word[g.cluster]));
    ASSERT_EQ(alone.glyphs.size(), 1u);
    contextual += g.id != alone.glyphs[0].id;
  }
  // Joined letters take initial, medial or final forms (or merge into a ligature).
  EXPECT_GE(contextual + static_cast<int>(word.size() - joined.glyphs.size()), 2);
}

TEST_F(InstalledFontsTest, HebrewRunsRightToLeftInsideLeftToRightText) {
  // Visual order, left to right: a b space, then the Hebrew letters last to first.
  EXPECT_EQ(Clusters(Shape(u"Tahoma", u"ab \u05E9\u05DC\u05D5\u05DD")),
            (std::vector<std::size_t>{0, 1, 2, 6, 5, 4, 3}));
  EXPECT_EQ(Clusters(Shape(u"Tahoma", u"\u05E9\u05DC\u05D5\u05DD")),
            (std::vector<std::size_t>{3, 2, 1, 0}));
}

TEST_F(InstalledFontsTest, RightToLeftReadingMovesTrailingPunctuationToTheLeft) {
  EXPECT_EQ(Clusters(Shape(u"Tahoma", u"abc!", false)), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(Clusters(Shape(u"Tahoma", u"abc!", true)), (std::vector<std::size_t>{3, 0, 1, 2}));
}

TEST_F(InstalledFontsTest, HebrewDrawnWithDrawTextPutsTheFirstLetterRightmost) {
  UseFont(Font(u"Tahoma", -20));
  RECT rect{0, 0, 200, 40};
  // The first letter (shin) is wide; drawn alone it inks the right end of the word's extent.
  DrawTextW(dc_, u"\u05E9\u05D5\u05D5\u05D5", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  RECT word = InkBox();
  Clear();
  SIZE tail{};
  GetTextExtentPoint32W(dc_, u"\u05D5\u05D5\u05D5", 3, &tail);
  RECT shin_only{tail.cx, 0, 200, 40};
  DrawTextW(dc_, u"\u05E9", -1, &shin_only, DT_SINGLELINE | DT_NOCLIP);
  RECT shin = InkBox();
  EXPECT_EQ(shin.right, word.right);
  EXPECT_GT(shin.left, word.left);
}

TEST_F(InstalledFontsTest, ThaiVowelMarkDoesNotAdvance) {
  for (BYTE charset : {BYTE{0}, THAI_CHARSET}) {
    LOGFONTW font = Font(u"Tahoma", -16);
    font.lfCharSet = charset;
    UseFont(font);
    SIZE base{}, marked{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc_, u"\u0E01", 1, &base));
    ASSERT_TRUE(GetTextExtentPoint32W(dc_, u"\u0E01\u0E31", 2, &marked));
    EXPECT_GT(base.cx, 0);
    EXPECT_EQ(marked.cx, base.cx) << "charset " << int(charset);
  }
  ShapedLine line = Shape(u"Tahoma", u"\u0E01\u0E31");
  ASSERT_EQ(line.glyphs.size(), 2u);
  EXPECT_EQ(line.glyphs[0].advance + line.glyphs[1].advance, line.width);
}

// Thai words whose tone mark stacks over a vowel above or over SARA AM, beside the same words
// without the tone mark. Thai text of the interface font falls back to the Thai face of
// fonts-thai-tlwg-ttf, whose stacked marks rise higher than the interface font's ascent.
struct StackedMarkCase {
  const char* name;
  std::u16string word;
  std::u16string without_tone_mark;
};

void PrintTo(const StackedMarkCase& c, std::ostream* os) {
  *os << c.name;
}

class ThaiStackedMarks : public InstalledFontsTest,
                         public ::testing::WithParamInterface<StackedMarkCase> {
 protected:
  void Draw(const std::u16string& text, LONG top, UINT flags) {
    Clear();
    RECT rect{10, top, kWidth - 10, top + 60};
    DrawTextW(dc_, text.c_str(), -1, &rect, DT_SINGLELINE | flags);
  }
};

// Drawn at the top of its rectangle the word keeps all its ink (as much as drawn lower without
// clipping), and its tone mark adds ink above the marks of the word without it.
TEST_P(ThaiStackedMarks, ToneMarkIsDrawnAtTheTopOfTheRectangle) {
  for (LONG height : {-9, -11, -13, -16, -20, -24, -32}) {
    SCOPED_TRACE(::testing::Message() << "height " << height);
    UseFont(Font(u"Tahoma", height));
    Draw(GetParam().word, 50, DT_NOCLIP);
    const int unclipped_ink = InkCount();
    Draw(GetParam().word, 0, 0);
    const int ink = InkCount();
    const RECT marked = InkBox();
    Draw(GetParam().without_tone_mark, 0, 0);
    const RECT plain = InkBox();
    EXPECT_EQ(ink, unclipped_ink) << "ink lost at the top of the rectangle";
    EXPECT_GT(ink, InkCount());
    EXPECT_LT(marked.top, plain.top) << "the tone mark stacks above the other marks";
  }
}

INSTANTIATE_TEST_SUITE_P(Words, ThaiStackedMarks,
                         ::testing::Values(
                             // tho thahan, sara ii, mai ek
                             StackedMarkCase{"Thi", u"\u0E17\u0E35\u0E48", u"\u0E17\u0E35"},
                             // no nu, mai tho, sara am
                             StackedMarkCase{"Nam", u"\u0E19\u0E49\u0E33", u"\u0E19\u0E33"},
                             // ko kai, sara i, mai ek, ngo ngu
                             StackedMarkCase{"King", u"\u0E01\u0E34\u0E48\u0E07",
                                             u"\u0E01\u0E34\u0E07"},
                             // sara e, ro rua, sara ue, mai ek, o ang, ngo ngu
                             StackedMarkCase{"Rueang", u"\u0E40\u0E23\u0E37\u0E48\u0E2D\u0E07",
                                             u"\u0E40\u0E23\u0E37\u0E2D\u0E07"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CaptionCase {
  const char* language;
  std::u16string text;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
  *os << c.language;
}

class LanguageCaptions : public InstalledFontsTest,
                         public ::testing::WithParamInterface<CaptionCase> {};

// No character of a language's own name falls back to the missing-glyph box (.notdef, glyph 0),
// neither in the interface font nor in the pane font.
TEST_P(LanguageCaptions, HaveNoMissingGlyphs) {
  for (auto [face, charset] : {std::pair{u"Tahoma", BYTE{0}}, std::pair{u"SimSun", BYTE{134}}}) {
    ShapedLine line = detail::text::ShapeLine(*Realise(face, -12, charset), GetParam().text, false);
    ASSERT_FALSE(line.glyphs.empty());
    for (const auto& g : line.glyphs) {
      EXPECT_NE(g.id, 0u) << GetParam().language << " unit " << g.cluster;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LanguageCaptions,
    ::testing::Values(
        CaptionCase{"ChineseSimplified", u"\u4E2D\u6587(\u7B80\u4F53) \u7FFB\u8BD1"},
        CaptionCase{"ChineseTraditional", u"\u4E2D\u6587(\u7E41\u9AD4) \u7FFB\u8B6F"},
        CaptionCase{"Thai", u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E41\u0E1B\u0E25"},
        CaptionCase{"Slovak", u"Sloven\u010Dina \u013E\u00F4\u0148\u0165\u00E1"},
        CaptionCase{"Spanish", u"Espa\u00F1ol \u00BFQu\u00E9? \u00A1Traducir!"},
        CaptionCase{"Vietnamese", u"Ti\u1EBFng Vi\u1EC7t \u01A1\u01B0\u0111"},
        CaptionCase{"Azerbaijani", u"Az\u0259rbaycan \u011F\u0131\u015F"},
        CaptionCase{"Maltese", u"Malti \u0127\u017C\u010B"},
        CaptionCase{"Welsh", u"Cymraeg \u0175\u0177"},
        CaptionCase{"Romanian", u"Rom\u00E2n\u0103 \u0219\u021B"},
        CaptionCase{"Icelandic", u"\u00CDslenska \u00FE\u00F0"},
        CaptionCase{"Latvian", u"Latvie\u0161u \u0137\u0146\u0101"},
        CaptionCase{"Greek", u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"},
        CaptionCase{"Russian", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"},
        CaptionCase{"Ukrainian",
                    u"\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430 \u0491\u0454"},
        CaptionCase{"Serbian", u"\u0421\u0440\u043F\u0441\u043A\u0438 \u0452\u045B"},
        CaptionCase{"Belarusian",
                    u"\u0411\u0435\u043B\u0430\u0440\u0443\u0441\u043A\u0430\u044F \u045E"},
        CaptionCase{"Armenian", u"\u0540\u0561\u0575\u0565\u0580\u0565\u0576"},
        CaptionCase{"Georgian", u"\u10E5\u10D0\u10E0\u10D7\u10E3\u10DA\u10D8"},
        CaptionCase{"Hebrew", u"\u05E2\u05D1\u05E8\u05D9\u05EA"},
        CaptionCase{"Yiddish", u"\u05D9\u05D9\u05B4\u05D3\u05D9\u05E9 \u05F2\u05B7"},
        CaptionCase{"Arabic", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
        CaptionCase{"Persian", u"\u0641\u0627\u0631\u0633\u06CC"},
        CaptionCase{"Urdu", u"\u0627\u0631\u062F\u0648 \u06D2\u0679"},
        CaptionCase{"Hindi", u"\u0939\u093F\u0928\u094D\u0926\u0940"},
        CaptionCase{"Japanese",
                    u"\u65E5\u672C\u8A9E \u3072\u3089\u304C\u306A \u30AB\u30BF\u30AB\u30CA"},
        CaptionCase{"Korean", u"\uD55C\uAD6D\uC5B4"}),
    [](const auto& info) { return std::string(info.param.language); });

class PinyinToneLetters : public InstalledFontsTest, public ::testing::WithParamInterface<BYTE> {};

// Each tone letter of romanised Chinese leaves ink in the pane font, whichever face the character
// set puts first: a Chinese face that maps these letters to empty glyphs must not be used for them.
TEST_P(PinyinToneLetters, AreDrawnWithInk) {
  LOGFONTW font = Font(u"Tahoma", -16);
  font.lfCharSet = GetParam();
  UseFont(font);
  for (char16_t letter :
       std::u16string(u"\u0101\u00E1\u01CE\u00E0\u012B\u00ED\u01D0\u00EC"
                      u"\u014D\u00F3\u01D2\u00F2\u016B\u00FA\u01D4\u00F9"
                      u"\u01D6\u01D8\u01DA\u01DC\u00FC\u0113\u00E9\u011B\u00E8")) {
    Clear();
    TextOutW(dc_, 10, 10, &letter, 1);
    EXPECT_GT(InkCount(), 0) << "U+" << std::hex << static_cast<int>(letter);
  }
  // In a line, as the romanisation pane draws it, the tone letters add ink of their own.
  const auto line_ink = [this](std::u16string_view text) {
    Clear();
    RECT band{0, 0, kWidth, kHeight};
    ExtTextOutW(dc_, 10, 10, ETO_CLIPPED, &band, text.data(), static_cast<UINT>(text.size()),
                nullptr);
    return InkCount();
  };
  EXPECT_GT(line_ink(u"n\u01D0 h\u01CEo"), line_ink(u"n h o") + 20);
}

INSTANTIATE_TEST_SUITE_P(Charsets, PinyinToneLetters,
                         ::testing::Values(BYTE{0}, BYTE{134}, BYTE{136}), [](const auto& info) {
                           switch (info.param) {
                             case 134:
                               return std::string("ChineseSimplified");
                             case 136:
                               return std::string("ChineseTraditional");
                             default:
                               return std::string("Ansi");
                           }
                         });

TEST_F(InstalledFontsTest, GlyphsAreAntiAliasedUnlessTheQualitySaysNot) {
  struct Case {
    BYTE quality;
    bool expect_grey;
  };
  for (Case c : {Case{0, true}, Case{ANTIALIASED_QUALITY, true}, Case{CLEARTYPE_QUALITY, true},
                 Case{NONANTIALIASED_QUALITY, false}}) {
    Clear();
    LOGFONTW font = Font(u"Tahoma", -16);
    font.lfQuality = c.quality;
    UseFont(font);
    RECT rect{0, 0, 100, 40};
    DrawTextW(dc_, u"Ag", -1, &rect, DT_SINGLELINE);
    int black = 0, grey = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 100; ++x) {
        COLORREF colour = Pixel(x, y);
        black += colour == kBlack;
        grey += colour != kBlack && colour != kWhite;
      }
    }
    EXPECT_GT(black, 0) << int(c.quality);
    EXPECT_EQ(grey > 0, c.expect_grey) << int(c.quality);
  }
}

TEST_F(InstalledFontsTest, NegativeHeightIsTheCharacterHeightPositiveTheCellHeight) {
  TEXTMETRICW tm;
  UseFont(Font(u"Tahoma", -20));
  ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  UseFont(Font(u"Tahoma", 20));
  ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
  EXPECT_EQ(tm.tmHeight, 20);
}

TEST_F(InstalledFontsTest, BoldIsWiderAndItalicLeans) {
  LOGFONTW font = Font(u"Tahoma", -16);
  UseFont(font);
  SIZE normal{};
  GetTextExtentPoint32W(dc_, u"Translate", 9, &normal);
  TextOutW(dc_, 10, 10, u"l", 1);
  RECT upright = InkBox();
  Clear();

  font.lfWeight = FW_BOLD;
  UseFont(font);
  SIZE bold{};
  GetTextExtentPoint32W(dc_, u"Translate", 9, &bold);
  EXPECT_GT(bold.cx, normal.cx);

  font.lfWeight = FW_NORMAL;
  font.lfItalic = 1;
  UseFont(font);
  TextOutW(dc_, 10, 10, u"l", 1);
  RECT italic = InkBox();
  EXPECT_GT(italic.right - italic.left, upright.right - upright.left);
}

TEST_F(InstalledFontsTest, WidthNarrowsOrWidensTheCharacters) {
  auto extent = [this](LONG width) {
    LOGFONTW font = Font(u"Tahoma", -16);
    font.lfWidth = width;
    UseFont(font);
    SIZE size{};
    GetTextExtentPoint32W(dc_, u"Translate", 9, &size);
    return size;
  };
  SIZE natural = extent(0);
  SIZE narrow = extent(4);
  SIZE wide = extent(14);
  EXPECT_LT(narrow.cx, natural.cx);
  EXPECT_GT(wide.cx, natural.cx);
  EXPECT_EQ(narrow.cy, natural.cy) << "the height does not change";
}

TEST_F(InstalledFontsTest, TextTurnedBy2700RunsDownwards) {
  UseFont(Font(u"Tahoma", -12, 2700));
  TextOutW(dc_, 100, 5, u"Translate", 9);
  RECT ink = InkBox();
  EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
  EXPECT_LE(ink.right, 100) << "the glyphs' tops face +x, so the cell lies left of x";
  EXPECT_GE(ink.top, 5);
}

TEST_F(InstalledFontsTest, WordWrappedChineseCaptionStaysInsideItsWidth) {
  UseFont(Font(u"SimSun", -16));
  RECT rect{0, 0, 70, 0};
  DrawTextW(dc_, u"\u4E2D\u6587\u7FFB\u8BD1\u5DE5\u5177\u680F\u6309\u94AE", -1, &rect,
            DT_CALCRECT | DT_WORDBREAK);
  EXPECT_LE(rect.right, 70);
  EXPECT_GE(rect.bottom, 32) << "nine ideographs need at least two lines";
}

}  // namespace
}  // namespace win::testing_text
