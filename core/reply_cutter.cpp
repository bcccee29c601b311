#include "core/reply_cutter.h"

#include <array>
#include <utility>

#include "core/text_ops.h"

namespace core {

namespace {

using Replacement = std::pair<std::u16string_view, std::u16string_view>;

// Applied in this order; each step works on the result of the one before. The service escapes
// its HTML twice in places, which is why some entities appear in both their forms.
constexpr std::array<Replacement, 12> kTranslationDecoding = {{
    {u"&amp;quot;", kLineBreak},
    {u"&lt;br&gt;", kLineBreak},
    {u"?", u" "},
    {u"&amp;#39;", u"'"},
    {u"&amp;amp;", u"&"},
    {u"&amp;lt;", u"<"},
    {u"&amp;gt;", u">"},
    {u"&lt;", u"<"},
    {u"&gt;", u">"},
    {u"&#39;", u"'"},
    {u"&quot;", u"\""},
    {u"&amp;", u"&"},
}};

constexpr std::array<Replacement, 12> kRomanisationDecoding = {{
    {u"&amp;quot;", kLineBreak},
    {u"  ", kLineBreak},
    {u"?", u" "},
    {u"&amp;#39;", u"'"},
    {u"&#39;", u"'"},
    {u"&amp;amp;", u"&"},
    {u"&amp;lt;", u"<"},
    {u"&amp;gt;", u">"},
    {u"&lt;", u"<"},
    {u"&gt;", u">"},
    {u"&quot;", u"\""},
    {u"&amp;", u"&"},
}};

template <std::size_t N>
std::u16string ApplyDecoding(std::u16string_view text, const std::array<Replacement, N>& table) {
  std::u16string result(text);
  for (const auto& [find, replacement] : table)
    result = ReplaceAll(result, find, replacement);
  return result;
}

// The block from the first translation marker (included) up to the end marker (excluded).
std::u16string_view TranslationBlock(std::u16string_view reply) {
  const std::size_t start = reply.find(kTranslationMarker);
  if (start == std::u16string_view::npos)
    return {};
  const std::size_t end = reply.find(kTranslationEnd, start);
  if (end == std::u16string_view::npos)
    return {};
  return reply.substr(start, end - start);
}

// The text of a piece after its marker. A piece without the marker loses as many characters as
// the marker has, less one: the position arithmetic treats "not found" as position zero.
std::u16string_view PieceText(std::u16string_view piece) {
  const std::size_t at = piece.find(kTranslationMarker);
  const std::size_t from = at == std::u16string_view::npos ? kTranslationMarker.size() - 1
                                                           : at + kTranslationMarker.size();
  return from < piece.size() ? piece.substr(from) : std::u16string_view{};
}

void AppendDictionaryEntry(std::u16string_view entry, std::u16string& out) {
  const std::vector<std::u16string> parts = SplitAll(entry, u"<div><div>");
  out.append(parts.empty() ? std::u16string() : parts[0]);
  out.append(u":");
  out.append(kLineBreak);
  if (parts.size() < 2)
    return;
  int number = 0;
  for (const std::u16string& item : SplitAll(parts[1], u"</div><div>")) {
    const std::string digits = std::to_string(++number);
    out.append(digits.begin(), digits.end());
    out.append(u". ");
    out.append(item);
    out.append(kLineBreak);
  }
}

}  // namespace

std::u16string DecodeTranslation(std::u16string_view text) {
  return ApplyDecoding(text, kTranslationDecoding);
}

std::u16string DecodeRomanisation(std::u16string_view text) {
  return ApplyDecoding(text, kRomanisationDecoding);
}

std::u16string CutTranslation(std::u16string_view reply) {
  std::u16string joined;
  for (const std::u16string& piece : SplitAll(TranslationBlock(reply), kPieceSeparator)) {
    joined.append(PieceText(piece));
  }
  return DecodeTranslation(ReplaceAll(joined, u"<br>", kLineBreak));
}

std::u16string CutRomanisation(std::u16string_view reply) {
  return DecodeRomanisation(TextBetween(reply, kRomanisationMarker, kRomanisationEnd));
}

std::u16string CutDictionary(std::u16string_view reply) {
  std::u16string list = TextBetween(reply, kDictionaryMarker, kDictionaryEnd);
  list = ReplaceAll(ReplaceAll(list, u"<li>", u""), u"</div></div>", u"");
  std::u16string out;
  for (const std::u16string& entry : SplitAll(list, u"</li>"))
    AppendDictionaryEntry(entry, out);
  return out;
}

CutReplyTexts CutReply(std::u16string_view reply) {
  return {CutTranslation(reply), CutRomanisation(reply), CutDictionary(reply)};
}

}  // namespace core
