// Pages nested too deeply for the renderer are cut short before their first element that lies
// too deep; ordinary pages pass unchanged, with their style sheet links collected.
#include "platform/web/html_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

TEST(HtmlGuardTest, OrdinaryPagesPassUnchanged) {
  const std::string page =
      "<html><head><link rel=StyleSheet href='a.css'><link rel=icon href=x.ico>"
      "<link rel='stylesheet' href=\"/b.css\"></head><body>" +
      Repeat("<p>unclosed paragraph <li>item <td>cell", 3000) + "</body></html>";
  const GuardedPage guarded = GuardPage(page);
  EXPECT_FALSE(guarded.cut);
  EXPECT_EQ(guarded.html, page);
  EXPECT_EQ(guarded.stylesheets, (std::vector<std::string>{"a.css", "/b.css"}));
}

TEST(HtmlGuardTest, DeepNestingIsCutBeforeTheFirstElementTooDeep) {
  for (const std::string& opener : {std::string("<div>"), std::string("<span><b>"),
                                    std::string("<table><tr><td>"), std::string("<x-y>")}) {
    const std::string page = "<body>before" + Repeat(opener + "t", 100000);
    const GuardedPage guarded = GuardPage(page);
    EXPECT_TRUE(guarded.cut) << opener;
    EXPECT_TRUE(guarded.html.starts_with("<body>before")) << opener;
    EXPECT_LT(guarded.html.size(), page.size()) << opener;
    // What is left passes the guard unchanged.
    EXPECT_FALSE(GuardPage(guarded.html).cut) << opener;
  }
}

TEST(HtmlGuardTest, DepthJustWithinTheLimitIsKept) {
  // html and body take two levels, the text in the innermost element one more.
  const std::string page =
      "<html><body>" + Repeat("<div>", kMaxElementDepth - 3) + "x" + "</body></html>";
  EXPECT_FALSE(GuardPage(page).cut);
  const std::string deeper = "<html><body>" + Repeat("<div>", kMaxElementDepth - 2) + "x";
  EXPECT_TRUE(GuardPage(deeper).cut);
}

TEST(HtmlGuardTest, PagesWithTooManyElementsAreCutAfterTheLastOneAllowed) {
  const std::string page = "<body>" + Repeat("<p>x", 30000);
  const GuardedPage guarded = GuardPage(page);
  EXPECT_TRUE(guarded.cut);
  // html, head and body come first.
  EXPECT_EQ(guarded.html.size(), std::string("<body>").size() + (kMaxElements - 3) * 4);
  EXPECT_FALSE(GuardPage(guarded.html).cut);
}

}  // namespace
}  // namespace win::detail::web
