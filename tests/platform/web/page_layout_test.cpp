// Layouts of pages whose constructions would make the renderer's work or memory grow without
// bound: the page is shown simplified instead, while ordinary pages keep their layout. Column
// spans are held to the HTML standard's limit, and the cells of a page's tables to a bound.
// Crowded pages (many floats, positioned boxes on many levels, lines placed again at each float,
// text laid out again at each level of nested tables, table parts without their table) are
// shown simplified, with their content in plain blocks and lines; lists keep their numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/web/html_guard.h"
#include "platform/web/page.h"
#include "platform/web/page_census.h"
#include "platform/web/page_tables.h"
#include "tests/platform/web/page_canvas.h"
#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

std::string Nested(const std::string& opener, int depth) {
  std::string html = "<body>";
  for (int i = 0; i < depth; ++i)
    html += opener + "level ";
  return html + "innermost";
}

TEST(PageLayoutTest, OrdinaryPageKeepsItsLayout) {
  QuietHost host;
  Page page({GuardPage(web_test::OrdinaryPage()).html, "file:///tmp/sample.html", {}}, host);
  page.Layout(640, 480);
  EXPECT_FALSE(page.Simplified());
  EXPECT_GT(page.ContentSize().cy, 480);
}

TEST(PageLayoutTest, ConstructionsNestedWithoutEndAreShownSimplified) {
  for (const std::string& opener :
       {std::string("<table><tr><td>"), std::string("<div style='display:table-cell'>"),
        std::string("<div style='float:left'>")}) {
    QuietHost host;
    Page page({GuardPage(Nested(opener, 60)).html, "file:///tmp/deep.html", {}}, host);
    page.Layout(300, 200);
    EXPECT_TRUE(page.Simplified()) << opener;
    // The levels still stand one above the other.
    EXPECT_GT(page.ContentSize().cy, 200) << opener;
  }
}

TEST(PageLayoutTest, StyleSheetTooLargeForThePageIsLeftAside) {
  std::string rules;
  std::string paragraphs;
  for (int i = 0; i < 5000; ++i) {
    rules += "p.c" + std::to_string(i) + " { color: red; margin: 0 }\n";
    paragraphs += "<p class=c" + std::to_string(i) + ">paragraph";
  }
  QuietHost host;
  Page page(
      {GuardPage("<style>" + rules + "</style>" + paragraphs).html, "file:///tmp/css.html", {}},
      host);
  page.Layout(300, 200);
  EXPECT_TRUE(page.Simplified());
  // The paragraphs are there, with the default margins the style sheet would have taken away.
  EXPECT_GT(page.ContentSize().cy, 5000 * 16);
}

TEST(PageLayoutTest, PageThatInsistsOnItsConstructionIsLeftEmpty) {
  QuietHost host;
  Page page({GuardPage(Nested("<div style='float:left !important'>", 60)).html,
             "file:///tmp/deep.html",
             {}},
            host);
  page.Layout(300, 200);
  EXPECT_TRUE(page.Simplified());
  EXPECT_EQ(page.ContentSize().cx, 300);
  EXPECT_EQ(page.ContentSize().cy, 200);
}

// Rules that the renderer checks again for every element whenever the pointer moves onto
// another element: more work than the layout leaves of its budget, less than building the page
// takes. The mouse has a budget of its own.
TEST(PageLayoutTest, HoverRulesOfALargePageApply) {
  std::string rules;
  for (int i = 0; i < 50; ++i)
    rules += "body:hover div.c" + std::to_string(i) + " span, html:hover *:hover { color: red }\n";
  QuietHost host;
  Page page({GuardPage("<style>" + rules + "</style>" +
                       Repeat("<div class=c1><span>line</span></div>", 3000))
                 .html,
             "file:///tmp/hover.html",
             {}},
            host);
  page.Layout(300, 200);
  for (const POINT point : {POINT{5, 5}, POINT{5, 25}}) {
    page.MouseMove(point, {0, 0});
    page.MouseDown(point, {0, 0});
    page.MouseUp(point, {0, 0});
  }
  page.MouseLeave();
  EXPECT_FALSE(page.Simplified());
}

// Rules that make the page too costly to lay out once the pointer is over it: the page is
// simplified then, before the layout that would take them.
TEST(PageLayoutTest, HoverRulesThatMakeThePageTooCostlyToLayOutSimplifyIt) {
  std::string levels = "body:hover div { position: relative }";
  for (std::size_t i = 1; i <= kMaxStackingLevels + 1; ++i)
    levels += "body:hover div:nth-child(" + std::to_string(i) +
              ") { z-index: " + std::to_string(i) + " }";
  for (const std::string& rules : {std::string("body:hover div { float: left }"), levels}) {
    QuietHost host;
    Page page({GuardPage("<style>" + rules + "</style><body style='margin:0'>" +
                         Repeat("<div style='width:3px;height:3px'></div>",
                                static_cast<int>(kMaxFloats) + 1))
                   .html,
               "file:///tmp/hover.html",
               {}},
              host);
    page.Layout(300, 200);
    ASSERT_FALSE(page.Simplified()) << rules;
    EXPECT_TRUE(page.MouseMove({1, 1}, {0, 0})) << rules;
    EXPECT_TRUE(page.Simplified()) << rules;
    page.Layout(300, 200);
    EXPECT_EQ(page.Census().floats, 0u) << rules;
    EXPECT_EQ(page.Census().stacking_levels, 0u) << rules;
  }
}

// The size of a page holding only this table, laid out 300 x 200.
SIZE TablePage(const std::string& table, bool* simplified = nullptr) {
  QuietHost host;
  Page page({GuardPage("<body style='margin:0'>" + table).html, "file:///tmp/table.html", {}},
            host);
  page.Layout(300, 200);
  if (simplified)
    *simplified = page.Simplified();
  return page.ContentSize();
}

struct SpanCase {
  const char* name;
  const char* colspan;
  long long columns;  // the columns the cell spans
};

void PrintTo(const SpanCase& c, std::ostream* out) {
  *out << c.name;
}

class ColumnSpanTest : public ::testing::TestWithParam<SpanCase> {};

// Each column a cell spans adds the table's border spacing of 1 pixel to its width: a cell of
// width 0 spanning n columns makes a table n + 1 pixels wide.
TEST_P(ColumnSpanTest, SpansTheColumnsTheStandardAllows) {
  bool simplified = true;
  const SIZE size = TablePage(std::string("<table style='border-spacing:1px'><tr><td colspan='") +
                                  GetParam().colspan + "' style='padding:0'></td></tr></table>",
                              &simplified);
  EXPECT_FALSE(simplified);
  EXPECT_EQ(size.cx, std::max<long long>(300, GetParam().columns + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Spans, ColumnSpanTest,
    ::testing::Values(SpanCase{"Ordinary", "400", 400}, SpanCase{"AtTheLimit", "1000", 1000},
                      SpanCase{"Millions", "5000000", 1000},
                      SpanCase{"PastEveryInteger", "99999999999999999999", 1000},
                      SpanCase{"Zero", "0", 1}, SpanCase{"NoNumber", "wide", 1},
                      SpanCase{"BlanksAndPlus", " +700x", 700}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableCellsTest, FourTablesOfMillionsOfColumnsAreLaidOutAtTheLimit) {
  bool simplified = true;
  const SIZE size = TablePage(
      Repeat("<table style='border-spacing:1px'><tr><td colspan=5000000 style='padding:0'>"
             "</td></tr></table>",
             4),
      &simplified);
  EXPECT_FALSE(simplified);
  EXPECT_EQ(size.cx, 1001);
}

// A row as wide as the limit of a span over many rows of one cell: the grid is each row filled
// out to the widest, rows times 1000 cells.
std::string WideRowOver(int rows) {
  return "<table><tr><td colspan=1000>wide" + Repeat("<tr><td>x", rows) + "</table>";
}

TEST(TableCellsTest, TablesWhoseGridsTakeTooManyCellsAreShownSimplified) {
  bool simplified = true;
  const long long rows_allowed = static_cast<long long>(kMaxTableCells) / kMaxColumnSpan;
  TablePage(WideRowOver(static_cast<int>(rows_allowed) - 1), &simplified);
  EXPECT_FALSE(simplified);
  const SIZE size = TablePage(WideRowOver(static_cast<int>(rows_allowed)), &simplified);
  EXPECT_TRUE(simplified);
  // The rows are still there, one under the other.
  EXPECT_GT(size.cy, rows_allowed * 10);
}

TEST(TableCellsTest, TheCellsOfAllTheTablesOfAPageCount) {
  bool simplified = true;
  TablePage(Repeat(WideRowOver(static_cast<int>(kMaxTableCells / kMaxColumnSpan / 4)), 4),
            &simplified);
  EXPECT_TRUE(simplified);
}

struct CrowdedPage {
  const char* name;
  std::string html;
  bool simplified;
};

void PrintTo(const CrowdedPage& page, std::ostream* out) {
  *out << page.name;
}

std::string Boxes(int count, const std::string& style) {
  std::string boxes;
  for (int i = 0; i < count; ++i)
    boxes += "<div style='width:4px;height:4px;" + style + std::to_string(i) + "'></div>";
  return boxes;
}

std::string Words(int count) {
  return Repeat("w ", count);
}

std::string FloatsAfter(const std::string& before, int floats) {
  return "<body><div style='width:600px'>" + before +
         Repeat("<span style='float:left;width:1px;height:1px'></span>", floats);
}

class CrowdedPageTest : public ::testing::TestWithParam<CrowdedPage> {};

// A page laid out is within the bounds of what it may hold, or simplified; either way its
// content is still there, one block under the other.
TEST_P(CrowdedPageTest, IsLaidOutWithinTheBoundsOrSimplified) {
  QuietHost host;
  Page page({GuardPage(GetParam().html).html, "http://pages.test/crowded.html", {}}, host);
  page.Layout(640, 480);
  EXPECT_EQ(page.Simplified(), GetParam().simplified);
  const PageCensus census = page.Census();
  EXPECT_LE(census.floats, kMaxFloats);
  EXPECT_LE(census.stacking_levels, kMaxStackingLevels);
  EXPECT_EQ(census.floats_in_anonymous_boxes, 0u);
  EXPECT_TRUE(page.ContentSize().cx > 640 || page.ContentSize().cy > 480);
  // Laid out again, as an arriving picture does, it stays as it is.
  page.Layout(641, 480);
  EXPECT_EQ(page.Simplified(), GetParam().simplified);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CrowdedPageTest,
    ::testing::Values(
        CrowdedPage{"FloatsAtTheLimit",
                    web_test::FloatedBoxesPage(static_cast<int>(kMaxFloats)) + Words(3000), false},
        CrowdedPage{"FloatsPastTheLimit",
                    web_test::FloatedBoxesPage(static_cast<int>(kMaxFloats) + 1) + Words(3000),
                    true},
        CrowdedPage{"FloatsNotDisplayedDoNotCount",
                    "<div style='display:none'>" + web_test::FloatedBoxesPage(1000) + "</div>" +
                        Words(3000),
                    false},
        CrowdedPage{
            "StackingLevelsAtTheLimit",
            Boxes(static_cast<int>(kMaxStackingLevels), "position:absolute;z-index:") + Words(3000),
            false},
        CrowdedPage{"StackingLevelsPastTheLimit",
                    Boxes(static_cast<int>(kMaxStackingLevels) + 1, "position:absolute;z-index:") +
                        Words(3000),
                    true},
        CrowdedPage{"PositionedBoxesOnOneLevel",
                    Boxes(3000, "position:relative;left:") + Words(3000), false},
        // Each float places the line before it again.
        CrowdedPage{"FloatsAfterALongLine",
                    FloatsAfter("<div style='white-space:nowrap'>" + Words(2500) + "</div>", 250),
                    true},
        CrowdedPage{"FloatsAfterABlockOfText", FloatsAfter("<div>" + Words(5000) + "</div>", 250),
                    true},
        // Each level of tables lays the levels inside out three times.
        CrowdedPage{"TablesNestedAroundText", "<body>" + Repeat("<table><tr><td>", 5) + Words(5000),
                    true},
        CrowdedPage{"RowsWithoutCellsNestedAroundText",
                    "<body>" + Repeat("<div style='display:table-row'>", 4) + Words(5000), true},
        CrowdedPage{"FloatInACellTheRendererMade",
                    "<body><div style='display:table-row'>" + Words(3000) +
                        "<span style='float:left'>f</span></div>",
                    true},
        CrowdedPage{"RowWithoutCellsAroundMuchText",
                    "<body><div style='display:table-row'>" + Words(12500), true},
        CrowdedPage{"CellsWithoutRowsBetweenWords",
                    "<body><div>" + Repeat("<span style='display:table-cell'>c</span>w ", 5000),
                    true},
        CrowdedPage{
            "CssTableOfManyRows",
            "<body><div style='display:table'>" + Repeat("<div style='display:table-row'><div "
                                                         "style='display:table-cell'>w</div></div>",
                                                         3000),
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// An item's number is the list's start and the items before it: the second item of a list
// looks as the first item of a list that starts at 2.
TEST(ListNumberTest, ItemsAreNumberedFromTheListsStart) {
  struct Case {
    std::string list;
    int top;  // of the item compared
    std::string reference;
  };
  constexpr int kRow = 20;
  const Case cases[] = {
      {"<ol><li>a<li>b<li>c</ol>", 2 * kRow, "<ol start=3><li>c</ol>"},
      {"<ol start=7><li>a<li>b</ol>", kRow, "<ol start=8><li>b</ol>"},
      {"<ol><li>a</li><div>-</div><li>b</ol>", 2 * kRow, "<ol start=2><li>b</ol>"},
  };
  const std::string style = "<style>body,ol{margin:0} li,div{height:20px;margin:0}</style>";
  for (const Case& c : cases) {
    QuietHost host;
    Page list({style + c.list, "http://pages.test/list.html", {}}, host);
    Page reference({style + c.reference, "http://pages.test/reference.html", {}}, host);
    PageCanvas list_canvas(100, 100);
    PageCanvas reference_canvas(100, 100);
    list_canvas.Show(list);
    reference_canvas.Show(reference);
    int differences = 0;
    for (int y = 0; y < kRow; ++y)
      for (int x = 0; x < 100; ++x)
        differences += list_canvas.Pixel(x, c.top + y) != reference_canvas.Pixel(x, y);
    EXPECT_EQ(differences, 0) << c.list;
  }
}

}  // namespace
}  // namespace win::detail::web
