/*
 * Cuts the translation, the romanisation and the dictionary text out of a reply page and compares
 * them character by character. Each cutter looks for its own marker and closing tags, and gives an
 * empty text when either is missing. What lies between is then rewritten, and the order of the
 * replacements is part of the result: the translation and the romanisation decode the same
 * twice-escaped apostrophe differently, and the dictionary decodes nothing. CutReply takes the
 * three texts from one page.
 */
#include "core/reply_cutter.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

// Held as strings so that the cases below can join them to literals with +.
const std::u16string T(kTranslationMarker);
const std::u16string R(kRomanisationMarker);

// A reply shaped like the service's page around the given translation block.
std::u16string PageWithBlock(const std::u16string& block) {
  // Supplies the closing span and div that end the translation block. Each block therefore brings
  // just the closing span of its own last piece.
  return u"<html><div id=gt-res><span id=result_box class=\"short_text\"><span title=\"x\" "
         u"onmouseover=\"this.style.backgroundColor='#ebeff9'\" " +
         block + u"</span></div></html>";
}

TEST(ReplyCutterTest, MarkersHaveTheirDocumentedLengths) {
  // The length also governs pieces without the marker: a found marker skips 47 characters, but a
  // missing one drops 46, as a case below shows.
  EXPECT_EQ(kTranslationMarker.size(), 47u);
  EXPECT_EQ(kRomanisationMarker.size(), 64u);
  EXPECT_EQ(kDictionaryMarker.size(), 13u);
}

struct TranslationCase {
  const char* name;
  std::u16string reply;
  std::u16string expected;
};

void PrintTo(const TranslationCase& c, std::ostream* os) {
  *os << c.name;
}

class CutTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(CutTranslationTest, Cuts) {
  EXPECT_EQ(CutTranslation(GetParam().reply), GetParam().expected);
}

// Pieces end at a closing span, and in each the text up to and including the marker is dropped:
// "Hallo. " and "Welt" join as they are. The end is sought after the marker, so an earlier one
// does not count. A ten-character piece without the marker is shorter than the 46 dropped and adds
// nothing. &amp;quot; gives a line break but &quot; a quotation mark, so the longer form must be
// replaced first. In the last case &amp;amp;#39; becomes &#39; and then an apostrophe.
INSTANTIATE_TEST_SUITE_P(
    Table, CutTranslationTest,
    ::testing::Values(
        TranslationCase{"OnePiece", PageWithBlock(T + u"Hallo</span>"), u"Hallo"},
        TranslationCase{"PiecesJoinWithoutSeparator",
                        PageWithBlock(T + u"Hallo. </span><span title=\"b\" " + T + u"Welt</span>"),
                        u"Hallo. Welt"},
        TranslationCase{"BrBecomesLineBreak", PageWithBlock(T + u"One<br>Two</span>"),
                        u"One\r\nTwo"},
        TranslationCase{"OtherTagsStayAsText", PageWithBlock(T + u"<b>x</b></span>"), u"<b>x</b>"},
        TranslationCase{"NoMarkerGivesEmpty", u"<span>Hallo</span></div>", u""},
        TranslationCase{"MissingEndMarkerGivesEmpty", T + u"Hallo</span></span>", u""},
        TranslationCase{"EndMarkerOnlyBeforeMarkerGivesEmpty",
                        u"</span></div>" + T + u"Hallo</span>", u""},
        // A piece without the marker keeps its text from the 47th character on.
        TranslationCase{"PieceWithoutMarkerDrops46Characters",
                        PageWithBlock(T + u"A</span>" + std::u16string(46, u'x') + u"B</span>"),
                        u"AB"},
        TranslationCase{"ShortPieceWithoutMarkerGivesNothing",
                        PageWithBlock(T + u"A</span>  <i>B</i></span>"), u"A"},
        TranslationCase{"QuestionMarkBecomesSpace", PageWithBlock(T + u"How are you?</span>"),
                        u"How are you "},
        TranslationCase{"DoubleEscapedQuoteIsLineBreak",
                        PageWithBlock(T + u"a&amp;quot;b&quot;c</span>"), u"a\r\nb\"c"},
        TranslationCase{"EscapedBrIsLineBreak", PageWithBlock(T + u"a&lt;br&gt;b</span>"),
                        u"a\r\nb"},
        TranslationCase{"EntitiesDecoded",
                        PageWithBlock(T + u"&amp;#39;&amp;amp;&amp;lt;&amp;gt;&lt;&gt;&#39;&amp;"
                                          u"</span>"),
                        u"'&<><>'&"},
        // "&amp;amp;" becomes "&" before "&#39;" and "&quot;" are decoded, so both forms end
        // as their characters.
        TranslationCase{"OrderDecodesTwiceEscapedApostrophe",
                        PageWithBlock(T + u"&amp;amp;#39;&amp;amp;quot;</span>"), u"'\""}),
    [](const auto& info) { return info.param.name; });

struct RomanisationCase {
  const char* name;
  std::u16string reply;
  std::u16string expected;
};

void PrintTo(const RomanisationCase& c, std::ostream* os) {
  *os << c.name;
}

class CutRomanisationTest : public ::testing::TestWithParam<RomanisationCase> {};

TEST_P(CutRomanisationTest, Cuts) {
  EXPECT_EQ(CutRomanisation(GetParam().reply), GetParam().expected);
}

// The text runs from the marker to the first closing div. Of the three spaces in "a   b" the first
// two become a line break and the third stays, which gives "a", CR LF, " b". As in the
// translation, &amp;quot; is a line break and &quot; a quotation mark.
INSTANTIATE_TEST_SUITE_P(
    Table, CutRomanisationTest,
    ::testing::Values(
        RomanisationCase{"Plain", u"<p>" + R + u"Nǐ hǎo</div></p>", u"Nǐ hǎo"},
        RomanisationCase{"NoMarker", u"<div>Ni hao</div>", u""},
        RomanisationCase{"MissingEnd", R + u"Ni hao", u""},
        RomanisationCase{"TwoSpacesAreLineBreak", R + u"a   b</div>", u"a\r\n b"},
        RomanisationCase{"QuestionMarkBecomesSpace", R + u"ni hao?</div>", u"ni hao "},
        RomanisationCase{"Entities", R + u"&amp;quot;&#39;&amp;lt;&lt;&quot;&amp;</div>",
                         u"\r\n'<<\"&"},
        // "&#39;" is decoded before "&amp;amp;", so a twice-escaped apostrophe stays an entity
        // here, unlike in the translation.
        RomanisationCase{"OrderLeavesTwiceEscapedApostrophe", R + u"&amp;amp;#39;</div>",
                         u"&#39;"}),
    [](const auto& info) { return info.param.name; });

struct DictionaryCase {
  const char* name;
  std::u16string reply;
  std::u16string expected;
};

void PrintTo(const DictionaryCase& c, std::ostream* os) {
  *os << c.name;
}

class CutDictionaryTest : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(CutDictionaryTest, Cuts) {
  EXPECT_EQ(CutDictionary(GetParam().reply), GetParam().expected);
}

// A heading runs up to the first pair of opening divs and gets a colon, with or without items
// after it. The items that follow are numbered from 1 again under each heading: noun has 1 and 2,
// then verb starts at 1. Entities and question marks stay as they are, unlike in the other two
// texts. Without the closing ol tag the whole dictionary is empty, even though the marker was
// found.
INSTANTIATE_TEST_SUITE_P(
    Table, CutDictionaryTest,
    ::testing::Values(
        DictionaryCase{"TwoHeadings",
                       u"<h3>Dictionary</h3><ol><li>noun<div><div>house</div><div>home</div></div>"
                       u"</li><li>verb<div><div>to house</div></div></li></ol>",
                       u"noun:\r\n1. house\r\n2. home\r\nverb:\r\n1. to house\r\n"},
        DictionaryCase{"NoMarker", u"<ol><li>noun<div><div>house</div></div></li></ol>", u""},
        DictionaryCase{"MissingEnd", u"</h3><ol><li>noun<div><div>house</div></div></li>", u""},
        DictionaryCase{"HeadingWithoutItems", u"</h3><ol><li>noun</li></ol>", u"noun:\r\n"},
        DictionaryCase{"NotDecoded", u"</h3><ol><li>a&amp;b?<div><div>&lt;x&gt;</li></ol>",
                       u"a&amp;b?:\r\n1. &lt;x&gt;\r\n"},
        DictionaryCase{"ItemsAfterSecondDivDivIgnored",
                       u"</h3><ol><li>n<div><div>a<div><div>b</li></ol>", u"n:\r\n1. a\r\n"},
        DictionaryCase{"TenItemsNumberedInDecimal",
                       u"</h3><ol><li>n<div><div>1</div><div>2</div><div>3</div><div>4</div><div>"
                       u"5</div><div>6</div><div>7</div><div>8</div><div>9</div><div>x</li></ol>",
                       u"n:\r\n1. 1\r\n2. 2\r\n3. 3\r\n4. 4\r\n5. 5\r\n6. 6\r\n7. 7\r\n8. 8\r\n9. 9"
                       u"\r\n10. x\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST(ReplyCutterTest, CutReplyTakesEachPieceFromOnePage) {
  // The other two parts follow the closing html tag, which does not matter: the cutters search the
  // text and do not parse the page. Each must stop at its own end, or it would run into the next
  // part.
  const std::u16string page = PageWithBlock(T + u"Bonjour?</span>") + u"<div>" + R +
                              u"bonzhur</div><h3>d</h3><ol><li>interjection<div><div>hello"
                              u"</div></div></li></ol>";
  const CutReplyTexts texts = CutReply(page);
  EXPECT_EQ(texts.translation, u"Bonjour ");
  EXPECT_EQ(texts.romanisation, u"bonzhur");
  EXPECT_EQ(texts.dictionary, u"interjection:\r\n1. hello\r\n");
}

TEST(ReplyCutterTest, EmptyOrUnrelatedReplyGivesThreeEmptyTexts) {
  // An error page has no markers, so it ends like an empty reply; the cutters alone cannot tell
  // the two apart.
  for (std::u16string_view reply : {u"", u"<html>Error 502</html>"}) {
    const CutReplyTexts texts = CutReply(reply);
    EXPECT_EQ(texts.translation, u"");
    EXPECT_EQ(texts.romanisation, u"");
    EXPECT_EQ(texts.dictionary, u"");
  }
}

}  // namespace
}  // namespace core
