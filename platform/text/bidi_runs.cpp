/*
 * Splits a line of UTF-16 text into runs of one direction, in the order they are displayed from
 * left to right. Plain left-to-right lines return early as a single run. Other lines are decoded
 * to code points, given embedding levels by FriBidi, merged into runs of equal level and then
 * reordered. Run offsets count UTF-16 units of the input, not code points.
 */
#include "platform/text/bidi_runs.h"

#include <fribidi.h>

#include <algorithm>
#include <limits>

#include "platform/text/utf16.h"

namespace win::detail::text {

namespace {

// Text without any right-to-left character in a left-to-right paragraph is one run.
bool NeedsBidi(std::u16string_view line, bool rtl_paragraph) {
  if (rtl_paragraph)
    return true;
  // Direction controls and all surrogates count too: half a pair doesn't show its character's
  // direction, so an emoji merely takes the longer path.
  return std::any_of(line.begin(), line.end(), [](char16_t u) {
    return (u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF) || (u >= 0x200E && u <= 0x200F) ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) ||
           (u >= 0xD800 && u <= 0xDFFF);
  });
}

struct LevelRun {
  std::size_t begin;
  std::size_t end;
  FriBidiLevel level;
};

}  // namespace

std::vector<BidiRun> VisualRuns(std::u16string_view line, bool rtl_paragraph) {
  if (line.empty())
    return {};
  if (!NeedsBidi(line, rtl_paragraph))
    return {{0, line.size(), false}};

  std::vector<CodePoint> cps = DecodeUtf16(line);
  std::vector<FriBidiChar> chars(cps.size());
  for (std::size_t i = 0; i < cps.size(); ++i)
    chars[i] = cps[i].value;
  const FriBidiStrIndex n = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = rtl_paragraph ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  FriBidiLevel base_level = rtl_paragraph ? 1 : 0;
  // Zero means FriBidi failed; the line then stays whole, in the paragraph's direction.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ==
      0) {
    return {{0, line.size(), rtl_paragraph}};
  }
  // Trailing white space takes the paragraph level (rule L1).
  for (std::size_t i = chars.size(); i-- > 0;) {
    FriBidiCharType t = types[i];
    if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(t))
      break;
    levels[i] = base_level;
  }

  std::vector<LevelRun> runs;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    std::size_t begin = cps[i].offset;
    // A surrogate pair is one code point but two units, so the end comes from the decoded length.
    std::size_t end = begin + cps[i].units;
    if (!runs.empty() && runs.back().level == levels[i]) {
      runs.back().end = end;
    } else {
      runs.push_back({begin, end, levels[i]});
    }
  }
  // Rule L2: from the highest level down to the lowest odd level, reverse every sequence of runs
  // at that level or above.
  int highest = 0;
  // Without an odd level this stays at the maximum and the reordering loop never runs.
  int lowest_odd = std::numeric_limits<int>::max();
  for (const LevelRun& r : runs) {
    highest = std::max<int>(highest, r.level);
    if (r.level % 2 == 1)
      lowest_odd = std::min<int>(lowest_odd, r.level);
  }
  // Runs A B C D at levels 0, 1, 2, 1: level 2 reverses C alone, level 1 turns B C D into D C B,
  // giving A D C B. The text inside a run keeps its logical order; an odd level marks it as
  // right-to-left.
  for (int level = highest; level >= lowest_odd && level > 0; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level)
        ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                   runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  std::vector<BidiRun> out;
  out.reserve(runs.size());
  for (const LevelRun& r : runs)
    out.push_back({r.begin, r.end, r.level % 2 == 1});
  return out;
}

}  // namespace win::detail::text
