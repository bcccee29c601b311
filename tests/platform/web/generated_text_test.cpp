// The text of ::before and ::after boxes, counted as the renderer makes it, together with the
// page's own: a page whose boxes take it past the limit of pieces of text or of elements is cut
// at the piece or element where the limit falls, however its style spells where the text comes
// from; a style that makes its boxes over and over again is left aside.
#include "platform/web/generated_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/web/html_guard.h"
#include "platform/web/page.h"
#include "platform/web/style_variables.h"
#include "tests/platform/web/page_canvas.h"
#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

struct GeneratedPage {
  const char* name;
  std::string html;
  bool simplified;
  std::size_t runs;  // the pieces of text of the page, generated ones included
};

void PrintTo(const GeneratedPage& page, std::ostream* out) {
  *out << page.name;
}

class GeneratedTextPageTest : public ::testing::TestWithParam<GeneratedPage> {};

TEST_P(GeneratedTextPageTest, ShowsTheTextItsStyleMakesWithinTheLimits) {
  QuietHost host;
  Page page({GetParam().html, "http://pages.test/generated.html", {}}, host);
  page.Layout(640, 480);
  EXPECT_EQ(page.Simplified(), GetParam().simplified);
  EXPECT_EQ(page.Census().text_runs, GetParam().runs);
  EXPECT_LE(page.Census().elements, kMaxElements);
}

const std::string kManyWords = Repeat("a ", 10000);

INSTANTIATE_TEST_SUITE_P(
    Pages, GeneratedTextPageTest,
    ::testing::Values(
        // A mark and a blank before each item: two pieces each.
        GeneratedPage{"ShortMarkOnEveryItem",
                      "<style>li::before{content:\"- \"}</style><ul>" + Repeat("<li>x", 300), false,
                      900},
        // 500 pieces before each "x": the page ends inside the 100th paragraph's box.
        GeneratedPage{
            "ManyWordsOnEveryParagraph",
            "<style>p::before{content:\"" + Repeat("a ", 250) + "\"}</style>" + Repeat("<p>x", 200),
            false, kMaxTextRuns},
        GeneratedPage{"EmptyBoxAfterEveryElement",
                      "<style>*::after{color:red}</style>" + Repeat("<b>x</b>", 3000), false, 3000},
        GeneratedPage{"TextFromAnAttribute",
                      "<style>p::after{content:attr(title)}</style><p title='" + kManyWords + "'>x",
                      false, 20001},
        GeneratedPage{
            "TextFromAVariable",
            "<style>p{--t:\"" + Repeat("a ", 2000) + "\"} p::after{content:var(--t)}</style><p>x",
            false, 4001},
        GeneratedPage{
            "TextOfTheElementItself",
            "<style>p{content:\"" + kManyWords + "\"} p::after{content:inherit}</style><p>x", false,
            20001},
        // The text of the attribute, a million pieces, taken over and over again in one box.
        GeneratedPage{"OneAttributeManyTimes",
                      "<style>p::after{content:" + Repeat("attr(title) ", 100) +
                          "}</style><p title='" + kManyWords + "'>x",
                      true, 1},
        // A custom property too long for a value is none; a short one many times over is
        // taken as often as a value may take one.
        GeneratedPage{"LongVariableManyTimesInTheBoxesOwnRule",
                      "<style>p::after{--t:\"" + kManyWords +
                          "\";content:" + Repeat("var(--t) ", 100) + "}</style><p>x",
                      false, 1},
        GeneratedPage{
            "ShortVariableManyTimes",
            "<style>p::after{--t:\"a b \";content:" + Repeat("var(--t) ", 100) + "}</style><p>x",
            false, 1 + 4 * kMaxReferencesPerValue},
        // The page's own text after the box in which the limit falls is cut off too.
        GeneratedPage{"OwnTextAfterTheLimit",
                      "<style>i::after{content:attr(title)}</style><p><i title='" +
                          Repeat("a ", 30000) + "'>x</i>" + Repeat("b ", 1000),
                      false, kMaxTextRuns}),
    [](const auto& info) { return std::string(info.param.name); });

// A page of 1 MB: 20 paragraphs, each with a title of 52 KB that its ::after box shows.
std::string ParagraphsShowingTheirTitle(const std::string& content) {
  return "<style>p::after{content:" + content + "}</style>" +
         Repeat("<p title='" + Repeat("a ", 26000) + "'>x</p>", 20);
}

struct Spelling {
  const char* name;
  std::string content;
};

void PrintTo(const Spelling& spelling, std::ostream* out) {
  *out << spelling.name;
}

class GeneratedTextSpellingTest : public ::testing::TestWithParam<Spelling> {};

// However the style spells the function, the page keeps the first paragraph and its box up to the
// limit of pieces of text.
TEST_P(GeneratedTextSpellingTest, AttributeTextIsCutAtTheLimit) {
  QuietHost host;
  Page page({ParagraphsShowingTheirTitle(GetParam().content), "http://pages.test/title.html", {}},
            host);
  page.Layout(640, 480);
  EXPECT_FALSE(page.Simplified());
  EXPECT_EQ(page.Census().text_runs, kMaxTextRuns);
  // html, head, style, body, the first paragraph and its box.
  EXPECT_EQ(page.Census().elements, 6u);
}

INSTANTIATE_TEST_SUITE_P(Spellings, GeneratedTextSpellingTest,
                         ::testing::Values(Spelling{"Plain", "attr(title)"},
                                           Spelling{"BlankBeforeTheBracket", "attr (title)"},
                                           Spelling{"Capitals", "ATTR (title)"},
                                           Spelling{"TabBeforeTheBracket", "attr\t(title)"},
                                           Spelling{"BlanksInside", "attr( TITLE )"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes count as elements: a box for every element of a page of 15000 takes it past the limit of
// elements, where it is cut.
TEST(GeneratedBoxesTest, CountAsElements) {
  QuietHost host;
  Page page({"<style>p::before{content:\"-\"}</style>" + Repeat("<p>x", 15000),
             "http://pages.test/boxes.html",
             {}},
            host);
  page.Layout(640, 480);
  EXPECT_FALSE(page.Simplified());
  EXPECT_EQ(page.Census().elements, kMaxElements);
}

// Styling the paragraph again for the mouse makes its box again: it holds no more than the cut
// page leaves room for.
TEST(GeneratedBoxesTest, BoxMadeAgainForTheMouseStaysWithinTheLimit) {
  QuietHost host;
  Page page({"<style>p{margin:0;height:20px} p:hover{color:red} p::after{content:attr(title)}"
             "</style><p title='" +
                 Repeat("a ", 30000) + "'>x</p>",
             "http://pages.test/hover.html",
             {}},
            host);
  page.Layout(640, 480);
  ASSERT_EQ(page.Census().text_runs, kMaxTextRuns);
  EXPECT_TRUE(page.MouseMove({20, 15}, {0, 0}));
  page.Layout(640, 480);
  EXPECT_FALSE(page.Simplified());
  EXPECT_EQ(page.Census().text_runs, kMaxTextRuns);
}

}  // namespace
}  // namespace win::detail::web
