// Pages nested too deeply for the renderer, or with too many elements or pieces of text, are cut
// short before their first element that lies too deep or comes after too many, or before their
// first piece of text past the limit; ordinary pages pass unchanged, with their style sheet links
// collected. What the renderer builds of a cut page holds at most the pieces of text allowed.
#include "platform/web/html_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/web/page.h"
#include "tests/platform/web/page_canvas.h"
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

constexpr int kRunPairs = static_cast<int>(kMaxTextRuns / 2);  // a word and a space make two

struct TextPage {
  const char* name;
  std::string html;
  std::string guarded;  // what the guard leaves of it
  std::size_t runs;     // the pieces of text the renderer makes of that
};

void PrintTo(const TextPage& page, std::ostream* out) {
  *out << page.name;
}

class TextRunsTest : public ::testing::TestWithParam<TextPage> {};

TEST_P(TextRunsTest, PageIsCutAtThePiecesOfTextAllowed) {
  const GuardedPage guarded = GuardPage(GetParam().html);
  EXPECT_EQ(guarded.cut, GetParam().guarded != GetParam().html);
  EXPECT_EQ(guarded.html, GetParam().guarded);
  // What is left passes the guard unchanged.
  EXPECT_FALSE(GuardPage(guarded.html).cut);
}

TEST_P(TextRunsTest, RendererMakesThePiecesLeft) {
  QuietHost host;
  Page page({GuardPage(GetParam().html).html, "http://pages.test/text.html", {}}, host);
  EXPECT_EQ(page.Census().text_runs, GetParam().runs);
}

const std::string kChinese = "\xE4\xB8\xAD";  // one piece each

INSTANTIATE_TEST_SUITE_P(
    Pages, TextRunsTest,
    ::testing::Values(
        TextPage{"WordsOfAMebibyte", "<html><body><p>" + Repeat("a ", 512000) + "</p>",
                 "<html><body><p>" + Repeat("a ", kRunPairs), kMaxTextRuns},
        TextPage{"SpacesOfAMebibyteInPre", "<html><body><pre>" + std::string(1 << 20, ' '),
                 "<html><body><pre>" + std::string(kMaxTextRuns, ' '), kMaxTextRuns},
        TextPage{"LineBreaksWrittenCrLf", "<html><body><pre>x" + Repeat("\r\n", 300000),
                 "<html><body><pre>x" + Repeat("\r\n", static_cast<int>(kMaxTextRuns) - 1),
                 kMaxTextRuns},
        TextPage{"Chinese", "<html><body><p>" + Repeat(kChinese, 349000),
                 "<html><body><p>" + Repeat(kChinese, static_cast<int>(kMaxTextRuns)),
                 kMaxTextRuns},
        TextPage{"Comments", "<html><body>" + Repeat("<!---->", 149000),
                 "<html><body>" + Repeat("<!---->", static_cast<int>(kMaxTextRuns)), kMaxTextRuns},
        // Eight pieces an element: the text runs out before the elements do.
        TextPage{"TextBetweenElements", "<html><body>" + Repeat("<b>a a a a</b> ", 20000),
                 "<html><body>" + Repeat("<b>a a a a</b> ", kRunPairs / 4) + "<b>", kMaxTextRuns},
        // Character references are followed to the text they stand for, so that the page is cut
        // at the piece where the limit falls, as it is written.
        TextPage{"NamedReferenceBeforeThePieceTooMany",
                 "<html><body><p>&amp; " + Repeat("a ", 60000),
                 "<html><body><p>&amp; " + Repeat("a ", kRunPairs - 1), kMaxTextRuns},
        TextPage{"NumericReferencesToBlanks", "<html><body><p>" + Repeat("a&#32;", 100000),
                 "<html><body><p>" + Repeat("a&#32;", kRunPairs), kMaxTextRuns},
        TextPage{"HexadecimalReferences", "<html><body><p>" + Repeat("&#x41;&#X20;", 60000),
                 "<html><body><p>" + Repeat("&#x41;&#X20;", kRunPairs), kMaxTextRuns},
        TextPage{"NumericReferencesWithoutSemicolon", "<html><body><p>" + Repeat("&#32b", 60000),
                 "<html><body><p>" + Repeat("&#32b", kRunPairs), kMaxTextRuns},
        TextPage{"ReferenceToATab", "<html><body><p>" + Repeat("a&Tab;", 60000),
                 "<html><body><p>" + Repeat("a&Tab;", kRunPairs), kMaxTextRuns},
        // "&notit;" is "&not" followed by "it;"; "&fjlig;" stands for two characters.
        TextPage{"ReferenceWithoutItsSemicolon", "<html><body><p>" + Repeat("&notit; ", 60000),
                 "<html><body><p>" + Repeat("&notit; ", kRunPairs), kMaxTextRuns},
        TextPage{"ReferenceToTwoCharacters", "<html><body><p>" + Repeat("&fjlig; ", 60000),
                 "<html><body><p>" + Repeat("&fjlig; ", kRunPairs), kMaxTextRuns},
        TextPage{"AmpersandsThatStartNoReference", "<html><body><p>" + Repeat("& &#; &q ", 30000),
                 "<html><body><p>" + Repeat("& &#; &q ", kRunPairs / 3) + "& ", kMaxTextRuns},
        TextPage{"JustWithinTheLimit", "<html><body><p>" + Repeat("a ", kRunPairs),
                 "<html><body><p>" + Repeat("a ", kRunPairs), kMaxTextRuns},
        // A script's or a style sheet's text is one piece, however many words it has (and the
        // element keeps it out of the tree the census counts).
        TextPage{"LongScriptAndStyleSheet",
                 "<html><head><style>" + Repeat("p { margin: 0 } ", 20000) + "</style><script>" +
                     Repeat("f(a, b); ", 30000) + "</script></head><body><p>" +
                     Repeat("a ", kRunPairs - 10),
                 "<html><head><style>" + Repeat("p { margin: 0 } ", 20000) + "</style><script>" +
                     Repeat("f(a, b); ", 30000) + "</script></head><body><p>" +
                     Repeat("a ", kRunPairs - 10),
                 kMaxTextRuns - 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::web
