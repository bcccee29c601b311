// Pages whose style text would crash the renderer or keep it busy for good: sheets that import
// themselves or each other, or each the next many times over; blocks nested thousands deep; a
// comment left open; properties that refer to themselves. Each page comes up with what it could
// take: the rows it colours green are green, the rows its over-limit parts would colour stay white.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/web/html_guard.h"
#include "platform/web/style_guard.h"
#include "platform/web/style_imports.h"
#include "tests/platform/web/page_canvas.h"
#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

// Pixels are compared for equality with these two colours, so a row of any other shade, such as
// the red one rule sets, fails whichever way it was expected.
constexpr COLORREF kGreenRow = RGB(0, 255, 0);
constexpr COLORREF kWhiteRow = RGB(255, 255, 255);
constexpr int kRows = 8;
// Must agree with the height:10px written out in Rows() and in the pages that bring their own div,
// or the sampled points drift off their rows.
constexpr int kRowHeight = 10;
// Stands before both the page's address and the names of its sheets, so that a relative link such
// as s.css resolves to a key of the map given to the page.
constexpr char kSheetBase[] = "http://pages.test/";

// Rows r0 to r7, each kRowHeight high, one under the other from the top.
std::string Rows() {
  // Without margin:0 the default margin of the body would push the rows down, and the sample at y
  // = 5 for row 0 would land above it.
  std::string rows = "<body style='margin:0'>";
  for (int row = 0; row < kRows; ++row)
    rows += "<div id=r" + std::to_string(row) + " style='height:10px'></div>";
  return rows;
}

// The colour must be the one kGreenRow holds: #0f0 is RGB(0, 255, 0).
std::string Green(int row) {
  return "#r" + std::to_string(row) + "{background:#0f0}";
}

std::string Link(const std::string& sheet) {
  return "<link rel=stylesheet href='" + sheet + "'>";
}

// CSS heeds an import only ahead of a sheet's ordinary rules, so callers put these before Green().
std::string Import(const std::string& sheet) {
  return "@import url(" + sheet + ");";
}

// Sheets s0, s1, ... each importing the next `fan_out` times and colouring its own row.
std::map<std::string, std::string> ImportChain(int sheets, int fan_out) {
  // ImportChain(2, 1) gives s0.css, which imports s1.css and colours r0, and s1.css, which imports
  // s2.css and colours r1. The last sheet always names one that is not in the map. With 5 sheets
  // and a fan-out of 60, following every import would load s4.css 60^4 = 12,960,000 times.
  std::map<std::string, std::string> chain;
  for (int i = 0; i < sheets; ++i)
    chain["s" + std::to_string(i) + ".css"] =
        Repeat(Import("s" + std::to_string(i + 1) + ".css"), fan_out) + Green(i);
  return chain;
}

struct HostilePage {
  const char* name;
  std::string html;
  std::map<std::string, std::string> sheets;  // by name, beside the page
  // Rows expected green; every row not listed must be white, so a rule that applies against
  // expectation fails the test too.
  std::vector<int> green;
};

// Keeps failure messages to the name, as some of these pages run to 100,000 characters and more.
void PrintTo(const HostilePage& page, std::ostream* out) {
  *out << page.name;
}

class HostileStylesTest : public ::testing::TestWithParam<HostilePage> {};

TEST_P(HostileStylesTest, PageComesUpWithWhatItCouldTake) {
  std::map<std::string, std::string> sheets;
  // The table names sheets as the links write them; the page looks them up by full address.
  for (const auto& [name, text] : GetParam().sheets)
    sheets[kSheetBase + name] = text;
  QuietHost host;
  // The page is built from what GuardPage leaves of the html, while the linked sheets go in as
  // they are.
  Page page({GuardPage(GetParam().html).html, std::string(kSheetBase) + "page.html", sheets}, host);
  PageCanvas canvas(40, kRows * kRowHeight);
  canvas.Show(page);
  for (int row = 0; row < kRows; ++row) {
    const bool green =
        std::find(GetParam().green.begin(), GetParam().green.end(), row) != GetParam().green.end();
    // Samples the middle of each row, well clear of its neighbours: row 3 covers y 30 to 39 and is
    // read at 35.
    EXPECT_EQ(canvas.Pixel(20, row * kRowHeight + 5), green ? kGreenRow : kWhiteRow)
        << "row " << row;
  }
}

// The chain of seven colours rows 0 to 4 only: five sheets deep apply, counting the linked one. In
// many.css the repeats of plain.css each count, so last.css, import number kMaxImports, is left
// out while the sheet's own rule holds. At the nesting limit, kMaxStyleNesting - 1 media blocks
// plus the rule's own braces still apply; one block more does not, and the rule after the closing
// braces applies again. An open comment swallows only the rest of its own style element.
INSTANTIATE_TEST_SUITE_P(
    Pages, HostileStylesTest,
    ::testing::Values(
        HostilePage{"SheetThatImportsItself",
                    Link("s.css") + Rows(),
                    {{"s.css", Import("s.css") + Green(0)}},
                    {0}},
        HostilePage{"SheetsThatImportEachOther",
                    Link("a.css") + Rows(),
                    {{"a.css", Import("b.css") + Green(0)}, {"b.css", Import("a.css") + Green(1)}},
                    {0, 1}},
        HostilePage{"ImportChainStopsAtItsDepth",
                    Link("s0.css") + Rows(),
                    ImportChain(7, 1),
                    {0, 1, 2, 3, 4}},
        HostilePage{"SheetsThatEachImportTheNextManyTimes",
                    Link("s0.css") + Rows(),
                    ImportChain(5, 60),
                    {0, 1, 2, 3, 4}},
        HostilePage{"ImportsPastThePagesLimit",
                    Link("many.css") + Rows(),
                    {{"many.css",
                      Repeat(Import("plain.css"), kMaxImports - 1) + Import("last.css") + Green(0)},
                     {"plain.css", "p{}"},
                     {"last.css", Green(1)}},
                    {0}},
        HostilePage{"MediaNestedThousandsDeepInAStyleElement",
                    "<style>" + Green(0) + Repeat("@media screen{", 14000) + "</style>" + Rows(),
                    {},
                    {0}},
        HostilePage{"MediaNestedThousandsDeepInALinkedSheet",
                    Link("deep.css") + Rows(),
                    {{"deep.css", Green(0) + Repeat("@media screen{", 14000)}},
                    {0}},
        HostilePage{"RulesAtTheNestingLimitApplyAndDeeperOnesNot",
                    "<style>" + Repeat("@media screen{", kMaxStyleNesting - 1) + Green(0) +
                        Repeat("}", kMaxStyleNesting - 1) +
                        Repeat("@media screen{", kMaxStyleNesting) + Green(1) +
                        Repeat("}", kMaxStyleNesting) + Green(2) + "</style>" + Rows(),
                    {},
                    {0, 2}},
        HostilePage{
            "SelectorOfThousandsOfParts",
            "<style>" + Repeat("div ", 3000) + "{background:#f00}" + Green(0) + "</style>" + Rows(),
            {},
            {0}},
        HostilePage{"BracesNestedThousandsDeepInAStyleAttribute",
                    "<body style='margin:0'><div style='height:10px;background:#0f0;" +
                        Repeat("{", 100000) + "'></div>",
                    {},
                    {0}},
        HostilePage{
            "CommentLeftOpenAtTheStartOfASheet",
            "<style> /* " + Green(1) + "</style>" + Rows() + "<style>" + Green(0) + "</style>",
            {},
            {0}},
        HostilePage{"PropertyThatRefersToItself",
                    "<body style='margin:0'><div style='height:10px;--a:var(--a);color:var(--a);"
                    "background:#0f0'></div>",
                    {},
                    {0}},
        HostilePage{"ChildAndParentReferringToAnOrdinaryProperty",
                    "<body style='margin:0'><div style='color:var(color)'><div style='height:10px;"
                    "color:var(color);background:#0f0'></div></div>",
                    {},
                    {0}},
        HostilePage{"CustomPropertiesStillWork",
                    "<style>:root{--g:#0f0}#r0{background:var(--g)}</style>" + Rows() +
                        "<style>#r1{--h:#0f0;background:var(--h)}</style>",
                    {},
                    {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::web
