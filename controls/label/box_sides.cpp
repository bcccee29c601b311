/*
 * Turns the four sides into shorthand text and back; reading goes through FourParts, which hands
 * over four parts to convert whatever number the text had.
 */
#include "controls/label/box_sides.h"

#include <string>
#include <vector>

#include "framework/basic_numbers.h"
#include "framework/basic_text.h"
#include "framework/basic_val.h"
#include "framework/case_fold.h"

namespace label {

namespace {

void AppendNumber(std::u16string& text, int value) {
  for (char c : std::to_string(value))
    text += static_cast<char16_t>(c);
}

// The parts of the shorthand, completed to four by repeating them from the front.
std::vector<std::u16string> FourParts(std::u16string_view text) {
  std::vector<std::u16string> parts = framework::Split(text, u"px");
  // Taken before the loop, so that only the parts given are repeated, and not 0, since
  // ApplyShorthand deals with empty text first. "1px 2px" splits into "1", " 2" and "", and the
  // fourth part repeats "1".
  const std::size_t given = parts.size();
  for (std::size_t i = 0; parts.size() < 4; ++i)
    parts.push_back(parts[i % given]);
  // Drops the empty fifth part that FormatShorthand's closing "px" makes.
  parts.resize(4);
  return parts;
}

}  // namespace

std::u16string FormatShorthand(const BoxSides& sides) {
  std::u16string text;
  const int values[] = {sides.top, sides.right, sides.bottom, sides.left};
  for (int i = 0; i < 4; ++i) {
    AppendNumber(text, values[i]);
    text += i < 3 ? u"px " : u"px";
  }
  return text;
}

void ApplyShorthand(std::u16string_view text, BoxSides& sides) {
  const std::u16string cleaned = framework::FoldCase(framework::Trim(text));
  if (cleaned.empty()) {
    sides = BoxSides{};
    return;
  }
  const std::vector<std::u16string> parts = FourParts(cleaned);
  std::uint8_t* targets[] = {&sides.top, &sides.right, &sides.bottom, &sides.left};
  for (int i = 0; i < 4; ++i)
    *targets[i] = framework::CByte(framework::Val(parts[i]));
}

}  // namespace label
