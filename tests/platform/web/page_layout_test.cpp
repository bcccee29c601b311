// Layouts of pages whose constructions would make the renderer's work grow without bound: the
// page is shown simplified instead, while ordinary pages keep their layout.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/html_guard.h"
#include "platform/web/page.h"
#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

class QuietHost : public PageHost {
 public:
  void FetchImage(const std::string&) override {}
  void OpenLink(const std::string&) override {}
  void PlaySound(const std::string&) override {}
};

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

}  // namespace
}  // namespace win::detail::web
