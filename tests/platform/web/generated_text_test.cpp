// The text of ::before and ::after boxes: bounded by the rule's own text, so that a page's style
// makes only so many boxes and pieces of text; a rule whose text would come from elsewhere gives
// no box, and a page whose style would make too many is shown without its style sheets.
#include "platform/web/generated_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/web/page.h"
#include "tests/platform/web/page_canvas.h"
#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

struct Declarations {
  const char* name;
  std::string text;
  std::optional<std::size_t> bound;
};

void PrintTo(const Declarations& d, std::ostream* out) {
  *out << d.name;
}

class GeneratedTextBoundTest : public ::testing::TestWithParam<Declarations> {};

TEST_P(GeneratedTextBoundTest, IsTheLengthOfTheContent) {
  EXPECT_EQ(GeneratedTextBound(GetParam().text), GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedTextBoundTest,
    ::testing::Values(Declarations{"NoContent", "color: red; margin: 0", 0},
                      Declarations{"String", "color:red; content: \"ab cd\"", 8},
                      Declarations{"NameInCapitals", " CONTENT :'x'", 3},
                      Declarations{"SemicolonInQuotes", "content: \"a;b\"; color: red", 6},
                      Declarations{"EveryContentCounts", "content:'a';content:'bcd'", 8},
                      Declarations{"Attribute", "content: \"(\" attr(href) \")\"", std::nullopt},
                      Declarations{"AttributeInCapitals", "content: ATTR(title)", std::nullopt},
                      Declarations{"Variable", "content: var(--text)", std::nullopt},
                      Declarations{"Inherited", "content: Inherit ", std::nullopt},
                      Declarations{"OtherPropertyMayUseThem", "background: var(--c); content: ''",
                                   3}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_P(GeneratedTextPageTest, ShowsTheTextItsStyleMayMake) {
  QuietHost host;
  Page page({GetParam().html, "http://pages.test/generated.html", {}}, host);
  page.Layout(640, 480);
  EXPECT_EQ(page.Simplified(), GetParam().simplified);
  EXPECT_EQ(page.Census().text_runs, GetParam().runs);
}

const std::string kManyWords = Repeat("a ", 10000);

INSTANTIATE_TEST_SUITE_P(
    Pages, GeneratedTextPageTest,
    ::testing::Values(
        // A mark and a blank before each item: two pieces each.
        GeneratedPage{"ShortMarkOnEveryItem",
                      "<style>li::before{content:\"- \"}</style><ul>" + Repeat("<li>x", 300), false,
                      900},
        GeneratedPage{
            "ManyWordsOnEveryParagraph",
            "<style>p::before{content:\"" + Repeat("a ", 250) + "\"}</style>" + Repeat("<p>x", 200),
            true, 200},
        GeneratedPage{"EmptyBoxAfterEveryElement",
                      "<style>*::after{color:red}</style>" + Repeat("<b>x</b>", 3000), true, 3000},
        GeneratedPage{"TextFromAnAttribute",
                      "<style>p::after{content:attr(title)}</style><p title='" + kManyWords + "'>x",
                      false, 1},
        GeneratedPage{"TextFromAVariable",
                      "<style>p{--t:\"" + kManyWords + "\"} p::after{content:var(--t)}</style><p>x",
                      false, 1},
        GeneratedPage{
            "TextOfTheElementItself",
            "<style>p{content:\"" + kManyWords + "\"} p::after{content:inherit}</style><p>x", false,
            1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::web
