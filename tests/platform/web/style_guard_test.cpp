// Style text as the renderer gets it: without comments, without blocks nested too deeply, and
// without the references to properties that the renderer would resolve without end; everything
// else as it was.
#include "platform/web/style_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/web/sample_pages.h"

namespace win::detail::web {
namespace {

using web_test::Repeat;

// One style text and the exact text the guard must return for it. The comparison covers the whole
// string, so a blank gained or lost counts as much as a missing rule.
struct GuardCase {
  // Ends up in the name of the generated test through the lambda that closes the list, so it must
  // be unique there and hold letters and digits without blanks.
  const char* name;
  std::string text;
  // Decides where a custom property's value ends. In a sheet a closing brace ends it, so
  // ":root{--a:1px}b{margin:var(--a)}" keeps its reference; in an attribute the value runs on to
  // the semicolon, so in "--a: x } var(--a)" the reference still belongs to --a and is broken.
  StyleTextKind kind;
  // A reference taken out of use is not deleted but gets a blank, "var(--a)" becoming "var (--a)":
  // CSS reads a function only where the parenthesis follows its name directly. The rest of the
  // declaration stays readable and in place.
  std::string guarded;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GuardCase. Printing the name alone keeps the listing short, as one input is "@media a{" 14000
// times over, some 126 KB.
void PrintTo(const GuardCase& c, std::ostream* out) {
  *out << c.name;
}

// Holds no state: each case is a single call on its own text, so cases can run alone or in any
// order.
class GuardStyleTextTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardStyleTextTest, LeavesWhatTheRendererCanTake) {
  // For text within the limits both sides equal the input, which proves that the guard does not
  // reformat what it lets through; for the others the cut must fall at exactly the expected byte.
  EXPECT_EQ(GuardStyleText(GetParam().text, GetParam().kind), GetParam().guarded);
}

// Text of this kind starts outside any block, so what comes before a brace is measured as a
// selector, unless it belongs to an at-rule.
constexpr auto kSheet = StyleTextKind::kSheet;
// Text of this kind starts among declarations, as if already inside a block. The nesting limit
// holds here as well: 40 opening braces after "color:red;" shrink to kMaxStyleNesting of them.
constexpr auto kAttribute = StyleTextKind::kDeclarations;

// Most limits are tested from both sides with the guard's own constants, so these cases follow
// when a constant changes. In LongCustomValueIsLeftOut, kMaxCustomValue letters plus two quotes
// are two bytes too many and leave "--t:;", while the same number of letters without quotes stays.
// The literal 40 is different: it must remain above kMaxSelectorParts and kMaxStyleNesting, or the
// cases using it fail or no longer reach the limit. AtRulePreludesAreNoSelectors shows the
// contrast, keeping 40 parts that would be dropped from a selector.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardStyleTextTest,
    ::testing::Values(
        GuardCase{"OrdinarySheetUnchanged",
                  "@media screen { p.x > a:hover { color: #00f; background: url('a.png') } }\n"
                  ":root { --main: #f00 } b { color: var(--main); margin: var( --gap ) }",
                  kSheet,
                  "@media screen { p.x > a:hover { color: #00f; background: url('a.png') } }\n"
                  ":root { --main: #f00 } b { color: var(--main); margin: var( --gap ) }"},
        GuardCase{"CommentsBecomeASpace", "a/* x */{/**/color:red}/* y */", kSheet,
                  "a { color:red} "},
        // Left open near the start, a comment would keep the renderer's own removal going for
        // good; taking it out leaves no "/*".
        GuardCase{"CommentLeftOpenRunsToTheEnd", " /* b { color: red }", kSheet, " "},
        GuardCase{"CommentsNeverMeetAsANewComment", "//**/*x*/ b", kSheet, "/ *x*/ b"},
        GuardCase{"BlocksAtTheDepthLimitStay",
                  Repeat("@media a{", kMaxStyleNesting) + "x" + Repeat("}", kMaxStyleNesting),
                  kSheet,
                  Repeat("@media a{", kMaxStyleNesting) + "x" + Repeat("}", kMaxStyleNesting)},
        GuardCase{
            "DeeperBlocksAreLeftOutWithWhatTheyHold",
            Repeat("@media a{", kMaxStyleNesting) + "b{c{d}e}f" + Repeat("}", kMaxStyleNesting) +
                "g{h}",
            kSheet,
            Repeat("@media a{", kMaxStyleNesting) + "b f" + Repeat("}", kMaxStyleNesting) + "g{h}"},
        GuardCase{"UnclosedDeepNestingIsCutAtTheLimit", Repeat("@media a{", 14000), kSheet,
                  Repeat("@media a{", kMaxStyleNesting) + "@media a"},
        GuardCase{"BracesInStringsCountAsTheRendererCountsThem",
                  Repeat("a{", kMaxStyleNesting) + "content:'{'}x" + Repeat("}", kMaxStyleNesting),
                  kSheet,
                  Repeat("a{", kMaxStyleNesting) + "content:' x" + Repeat("}", kMaxStyleNesting)},
        GuardCase{"StrayClosingBracesStay", "}}a{b}}", kSheet, "}}a{b}}"},
        GuardCase{"SelectorsAtThePartLimitStay",
                  Repeat("div ", kMaxSelectorParts - 1) + "a.b:hover{x}", kSheet,
                  Repeat("div ", kMaxSelectorParts - 1) + "a.b:hover{x}"},
        GuardCase{"LongerSelectorsAreLeftOutWithTheirRulesBlockKept",
                  "b{y}" + Repeat("div>", kMaxSelectorParts) + "a{x}c{z}", kSheet, "b{y} {x}c{z}"},
        GuardCase{"OneLongSelectorOfAListLeavesTheListOut",
                  "p," + Repeat("a ~ ", kMaxSelectorParts) + "a{x}", kSheet, " {x}"},
        GuardCase{"BracketsHoldTheirBlanks",
                  "a[title=\"" + Repeat("x ", 40) + "\"]:lang(" + Repeat("y ", 40) + "){x}", kSheet,
                  "a[title=\"" + Repeat("x ", 40) + "\"]:lang(" + Repeat("y ", 40) + "){x}"},
        GuardCase{"SelectorsAfterImportsAreSelectorsToo",
                  "@import url(a.css);\n@charset 'x'; " + Repeat("a ", 40) + "{x}", kSheet,
                  "@import url(a.css);\n@charset 'x';  {x}"},
        GuardCase{"AtRulePreludesAreNoSelectors", "@media " + Repeat("a ", 40) + "{b{c}}", kSheet,
                  "@media " + Repeat("a ", 40) + "{b{c}}"},
        GuardCase{"AttributeNestingIsLimitedToo", "color:red;" + Repeat("{", 40), kAttribute,
                  "color:red;" + Repeat("{", kMaxStyleNesting)},
        // References that could find their own value again.
        GuardCase{"CustomPropertyReferringToItself", "a{--a: var(--a); color: var(--a)}", kSheet,
                  "a{--a: var (--a); color: var(--a)}"},
        GuardCase{"CustomPropertiesReferringToEachOther", "a{--b:var(--c)}b{--c:1px var(--b)}",
                  kSheet, "a{--b:var (--c)}b{--c:1px var (--b)}"},
        GuardCase{"ReferenceToAnOrdinaryProperty", "p{color:var(color);margin:var(--m)}", kSheet,
                  "p{color:var (color);margin:var(--m)}"},
        GuardCase{"ReferenceWithoutAName", "p{color:var();x:var( )}", kSheet,
                  "p{color:var ();x:var ( )}"},
        GuardCase{"CustomValueBehindAQuotedSemicolon", "a{--a:';' var(--a);b:var(--a)}", kSheet,
                  "a{--a:';' var (--a);b:var(--a)}"},
        GuardCase{"CustomValueInAQuote", "a{--a:'var(--a)'}", kSheet, "a{--a:'var (--a)'}"},
        GuardCase{"CustomNameInCapitals", "a{ --A :var(--A)}", kSheet, "a{ --A :var (--A)}"},
        GuardCase{"CustomValueInANestedBlock", "@media x{a{--v:var(--v)}}", kSheet,
                  "@media x{a{--v:var (--v)}}"},
        GuardCase{"QuoteInASelectorDoesNotHideTheBlock", "a[t='] {--v:var(--v)}", kSheet,
                  "a[t='] {--v:var (--v)}"},
        GuardCase{"BlockEndsTheCustomValueInASheet", ":root{--a:1px}b{margin:var(--a)}", kSheet,
                  ":root{--a:1px}b{margin:var(--a)}"},
        GuardCase{"AttributeCustomValueRunsPastBraces", "--a: x } var(--a); color: var(--a)",
                  kAttribute, "--a: x } var (--a); color: var(--a)"},
        GuardCase{"AttributeReferencesToCustomPropertiesStay", "--gap:4px;margin:var(--gap)",
                  kAttribute, "--gap:4px;margin:var(--gap)"},
        // References that could make a value without bound.
        GuardCase{
            "ValueKeepsItsFirstReferences",
            "p{content:" + Repeat("var(--t) ", kMaxReferencesPerValue + 2) + ";color:var(--c)}",
            kSheet,
            "p{content:" + Repeat("var(--t) ", kMaxReferencesPerValue) +
                "var (--t) var (--t) ;color:var(--c)}"},
        GuardCase{"EachDeclarationKeepsItsOwn",
                  "--t:x;a:" + Repeat("var(--t)", kMaxReferencesPerValue) +
                      ";b:" + Repeat("var(--t)", kMaxReferencesPerValue),
                  kAttribute,
                  "--t:x;a:" + Repeat("var(--t)", kMaxReferencesPerValue) +
                      ";b:" + Repeat("var(--t)", kMaxReferencesPerValue)},
        GuardCase{"LongCustomValueIsLeftOut",
                  "p{--a:1px;--t:'" + std::string(kMaxCustomValue, 'x') +
                      "';--b:2px}q{--t:" + std::string(kMaxCustomValue, 'y') + "}",
                  kSheet,
                  "p{--a:1px;--t:;--b:2px}q{--t:" + std::string(kMaxCustomValue, 'y') + "}"},
        GuardCase{"LongCustomValueAtTheEnd", "--t:" + std::string(kMaxCustomValue + 1, 'x'),
                  kAttribute, "--t:"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win::detail::web
