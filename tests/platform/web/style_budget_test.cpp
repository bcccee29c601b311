// Pages whose style the renderer would copy again and again: a long value in a rule over many
// elements or their ::before and ::after boxes, brought in by var(), taken over by inheritance
// or "inherit", a rule's declarations copied for each selector of a long list, many rules over
// many elements. What the renderer keeps of such a style counts against the page's style budget,
// and a page past it is shown without its style sheets, with all of its content. Ordinary pages,
// and long rules that apply only under the mouse, keep their style until they apply.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/web/html_guard.h"
#include "platform/web/page.h"
#include "platform/web/style_variables.h"
#include "tests/platform/web/page_canvas.h"
#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

constexpr char kStylePageAddress[] = "http://pages.test/style.html";
constexpr char kLinkedSheetAddress[] = "http://pages.test/linked.css";

// A quoted text of that many letters, for a property's value.
std::string Quoted(int letters) {
  return "\"" + std::string(static_cast<std::size_t>(letters), 'a') + "\"";
}

// The longest value a custom property may have, referred to as often as a value may refer.
const std::string kVariable = "--t:" + Quoted(static_cast<int>(kMaxCustomValue) - 2);
const std::string kManyReferences = Repeat("var(--t) ", static_cast<int>(kMaxReferencesPerValue));

std::string Paragraphs(int count) {
  return Repeat("<p>x</p>", count);
}

// `count` rules for paragraphs, each setting a property of its own.
std::string RulesOfTheirOwn(int count) {
  std::string rules;
  for (int i = 0; i < count; ++i)
    rules += "p{x-" + std::to_string(i) + ":1}";
  return rules;
}

struct StylePage {
  const char* name;
  std::string html;
  std::string linked_sheet;  // at kLinkedSheetAddress, when not empty
  bool simplified;
  std::size_t paragraphs;  // the <p> or <li> elements the page shows
};

void PrintTo(const StylePage& page, std::ostream* out) {
  *out << page.name;
}

std::unique_ptr<Page> Build(const StylePage& style_page, PageHost& host) {
  std::map<std::string, std::string> sheets;
  if (!style_page.linked_sheet.empty())
    sheets[kLinkedSheetAddress] = style_page.linked_sheet;
  return std::make_unique<Page>(
      PageSource{GuardPage(style_page.html).html, kStylePageAddress, std::move(sheets)}, host);
}

// The page still holds its paragraphs (or list items), the `others` elements around them, and
// their text.
void ExpectAllOfItsContent(const Page& page, std::size_t paragraphs, std::size_t others) {
  EXPECT_GE(page.Census().elements, paragraphs + others);
  EXPECT_GE(page.Census().text_runs, paragraphs);
}

class StyleBudgetPageTest : public ::testing::TestWithParam<StylePage> {};

TEST_P(StyleBudgetPageTest, KeepsItsStyleWhileTheRendererKeepsLittleOfIt) {
  QuietHost host;
  const std::unique_ptr<Page> page = Build(GetParam(), host);
  // Drawing reads the style too (the markers of list items): it costs nothing and never fails.
  PageCanvas canvas(640, 480);
  canvas.Show(*page);
  EXPECT_EQ(page->Simplified(), GetParam().simplified);
  ExpectAllOfItsContent(*page, GetParam().paragraphs, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, StyleBudgetPageTest,
    ::testing::Values(
        // Each some 100 MB once the renderer has styled every element, most of them as one rule
        // of some 100 KB over 1000 elements.
        StylePage{"LongValueOverManyParagraphs",
                  "<style>p{font-family:" + Quoted(100000) + "}</style>" + Paragraphs(1000), "",
                  true, 1000},
        StylePage{"LongValueOverTheParagraphsBoxes",
                  "<style>p::before{font-family:" + Quoted(100000) + "}</style>" + Paragraphs(1000),
                  "", true, 1000},
        StylePage{"ManyReferencesToALongVariable",
                  "<style>:root{" + kVariable + "} p{font-family:" + kManyReferences + "}</style>" +
                      Paragraphs(1000),
                  "", true, 1000},
        StylePage{"ManyReferencesInStyleAttributes",
                  "<style>:root{" + kVariable + "}</style>" +
                      Repeat("<p style='font-family:" + kManyReferences + "'>x</p>", 1000),
                  "", true, 1000},
        StylePage{"ManyReferencesToTheBoxesOwnVariable",
                  "<style>p::after{" + kVariable + ";font-family:" + kManyReferences + "}</style>" +
                      Paragraphs(2000),
                  "", true, 2000},
        StylePage{"LongBackgroundTakenOverByEveryParagraph",
                  "<style>body{background-image:url(" + Quoted(100000) +
                      ")} p{background-image:inherit}</style>" + Paragraphs(1000),
                  "", true, 1000},
        StylePage{"LongListImageInheritedByEveryItem",
                  "<style>ul{list-style-image:url(" + Quoted(100000) + ")}</style><ul>" +
                      Repeat("<li>x</li>", 1000) + "</ul>",
                  "", true, 1000},
        StylePage{"LongFontFamilyInheritedByEveryParagraph",
                  "<style>body{font-family:" + Quoted(300000) + "}</style>" + Paragraphs(300), "",
                  true, 300},
        // Selectors that match nothing: the sheet alone holds the copies.
        StylePage{"LongValueForEachSelectorOfALongList",
                  "<style>" + Repeat("i,", 1000) + "i{font-family:" + Quoted(100000) + "}</style>" +
                      Paragraphs(1),
                  "", true, 1},
        StylePage{"LongListOfSelectorsInALinkedSheet",
                  "<link rel=stylesheet href=linked.css>" + Paragraphs(1),
                  Repeat("i,", 300000) + "i{color:red}", true, 1},
        StylePage{"ManyRulesOverManyParagraphs",
                  "<style>" + RulesOfTheirOwn(700) + "</style>" + Paragraphs(700), "", true, 700},
        StylePage{"ManyEmptyRulesOverManyParagraphs",
                  "<style>" + Repeat("p{}", 1200) + "</style>" + Paragraphs(1200), "", true, 1200},
        // Ordinary pages.
        StylePage{"LongValueOverAFewParagraphs",
                  "<style>p{font-family:" + Quoted(2000) + "}</style>" + Paragraphs(50), "", false,
                  50},
        StylePage{
            "ShortVariablesOverManyParagraphs",
            "<style>:root{--c:#333;--f:serif} p{color:var(--c);font-family:var(--f)}</style>" +
                Paragraphs(2000),
            "", false, 2000},
        StylePage{"ListWithAnImage",
                  "<style>ul{list-style-image:url(http://pages.test/dot.png)}</style><ul>" +
                      Repeat("<li>x</li>", 100) + "</ul>",
                  "", false, 100},
        // Laying the list out nearly spends its budget on the image's address, which drawing
        // reads again.
        StylePage{"ListWithALongImageAddress",
                  "<style>ul{list-style-image:url(" + Quoted(100000) + ")}</style><ul>" +
                      Repeat("<li>x</li>", 20) + "</ul>",
                  "", false, 20},
        StylePage{"LongValueOnlyUnderTheMouse",
                  "<style>p:hover{font-family:" + Quoted(100000) + "}</style>" + Paragraphs(1000),
                  "", false, 1000},
        StylePage{"OrdinaryPage", web_test::OrdinaryPage(), "", false, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// A rule that applies to every paragraph once the mouse is over the body: the styling the mouse
// brings about is held to the budget as the page's first one is.
TEST(StyleBudgetTest, LongRuleTheMouseAppliesToEveryParagraphSimplifiesThePage) {
  QuietHost host;
  const std::unique_ptr<Page> page = Build(
      {"", "<style>body:hover p{font-family:" + Quoted(100000) + "}</style>" + Paragraphs(1000), "",
       false, 1000},
      host);
  PageCanvas canvas(640, 480);
  canvas.Show(*page);
  ASSERT_FALSE(page->Simplified());
  EXPECT_TRUE(page->MouseMove({20, 25}, {0, 0}));
  EXPECT_TRUE(page->Simplified());
  canvas.Show(*page);
  ExpectAllOfItsContent(*page, 1000, 3);
}

TEST(StyleBudgetTest, LongRuleTheMouseAppliesToOneParagraphKeepsTheStyle) {
  QuietHost host;
  const std::unique_ptr<Page> page =
      Build({"", "<style>p:hover{font-family:" + Quoted(100000) + "}</style>" + Paragraphs(1000),
             "", false, 1000},
            host);
  PageCanvas canvas(640, 480);
  canvas.Show(*page);
  EXPECT_TRUE(page->MouseMove({20, 25}, {0, 0}));
  EXPECT_TRUE(page->MouseMove({20, 60}, {0, 0}));
  canvas.Show(*page);
  EXPECT_FALSE(page->Simplified());
}

}  // namespace
}  // namespace win::detail::web
