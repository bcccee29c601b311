#include "platform/web/text_runs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/code_pages.h"
#include "platform/text/break_points.h"
#include "platform/text/utf16.h"

namespace win::detail::web {

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsRightToLeft(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

bool IsLeftToRight(char32_t c) {
  // Letters of the left-to-right scripts; digits and punctuation are neutral.
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x00C0 && c < 0x0590) ||
         (c >= 0x0900 && c < 0xFB1D) || (c >= 0xFF21 && c <= 0xFF5A) || c >= 0x20000;
}

// Either direction's strong characters decide; neutral ones (digits, punctuation) do not.
enum class Direction { kNeutral, kLeftToRight, kRightToLeft };

Direction FirstStrong(std::u16string_view text) {
  for (const text::CodePoint& cp : text::DecodeUtf16(text)) {
    if (IsRightToLeft(cp.value))
      return Direction::kRightToLeft;
    if (IsLeftToRight(cp.value))
      return Direction::kLeftToRight;
  }
  return Direction::kNeutral;
}

// UTF-8 byte offsets of each UTF-16 index (and of the end); the text is valid UTF-8, so the
// two forms match unit for unit. Both units of a surrogate pair map to the pair's first byte.
std::vector<std::size_t> ByteOffsets(std::string_view utf8, std::u16string_view utf16) {
  std::vector<std::size_t> offsets;
  offsets.reserve(utf16.size() + 1);
  std::size_t byte = 0;
  std::size_t i = 0;
  while (i < utf16.size()) {
    offsets.push_back(byte);
    const char16_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size()) {
      offsets.push_back(byte);
      byte += 4;
      i += 2;
      continue;
    }
    byte += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    ++i;
  }
  offsets.push_back(std::min(byte, utf8.size()));
  return offsets;
}

// Words longer than this are cut into pieces of about this length (between grapheme clusters):
// measuring and drawing a piece costs in proportion to its length, and a page may hold a
// "word" of a million letters. Lines may break between such pieces.
constexpr std::size_t kLongestPiece = 64;

struct Piece {
  std::size_t begin;  // UTF-16 indexes
  std::size_t end;
  bool space;
};

// Words and single white space characters, words cut further at line-break opportunities.
std::vector<Piece> Pieces(std::u16string_view text) {
  const text::BreakPoints breaks = text::FindBreakPoints(text);
  std::vector<Piece> pieces;
  std::size_t word_begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool at_end = i == text.size();
    if (!at_end && !IsSpace(text[i])) {
      const bool too_long = i - word_begin >= kLongestPiece;
      if (i > word_begin && (breaks.line[i] || too_long) && breaks.cluster[i]) {
        pieces.push_back({word_begin, i, false});
        word_begin = i;
      }
      continue;
    }
    if (i > word_begin)
      pieces.push_back({word_begin, i, false});
    if (!at_end)
      pieces.push_back({i, i + 1, true});
    word_begin = i + 1;
  }
  return pieces;
}

}  // namespace

bool StartsRightToLeft(std::u16string_view text) {
  return FirstStrong(text) == Direction::kRightToLeft;
}

void SplitText(std::string_view text, const TextPieceSink& on_word, const TextPieceSink& on_space) {
  const std::u16string wide = MultiByteToWide(text, CP_UTF8);
  if (wide.empty())
    return;
  const std::vector<std::size_t> bytes = ByteOffsets(text, wide);
  auto slice = [&](std::size_t begin, std::size_t end) {
    return text.substr(bytes[begin], bytes[end] - bytes[begin]);
  };
  const std::vector<Piece> pieces = Pieces(wide);
  std::size_t k = 0;
  while (k < pieces.size()) {
    const Piece& piece = pieces[k];
    const std::u16string_view piece_text =
        std::u16string_view(wide).substr(piece.begin, piece.end - piece.begin);
    if (piece.space) {
      on_space(slice(piece.begin, piece.end));
      ++k;
      continue;
    }
    if (FirstStrong(piece_text) != Direction::kRightToLeft) {
      on_word(slice(piece.begin, piece.end));
      ++k;
      continue;
    }
    // A right-to-left run: its words and the spaces between them, up to the first piece that
    // reads left to right (trailing spaces stay outside the run).
    std::size_t last_word = k;
    for (std::size_t next = k + 1; next < pieces.size(); ++next) {
      if (pieces[next].space)
        continue;
      const std::u16string_view next_text = std::u16string_view(wide).substr(
          pieces[next].begin, pieces[next].end - pieces[next].begin);
      if (FirstStrong(next_text) == Direction::kLeftToRight)
        break;
      last_word = next;
    }
    on_word(slice(piece.begin, pieces[last_word].end));
    k = last_word + 1;
  }
}

}  // namespace win::detail::web
