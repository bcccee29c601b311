/*
 * Maps single UTF-16 units between capital and small letters by fixed offsets within alphabet
 * ranges, without any locale. Comparison folds both sides to small letters unit by unit. Every
 * mapping gives exactly one unit, so a text keeps its length.
 */
#include "framework/case_fold.h"

namespace framework {

namespace {

bool InRange(char16_t c, char16_t first, char16_t last) {
  return c >= first && c <= last;
}

// Latin Extended-A pairs capitals and small letters as (even, odd) in most runs and as
// (odd, even) in 0x139-0x148 and 0x179-0x17E.
char16_t FoldLatinExtendedA(char16_t c) {
  // The pairing rule below would turn this even unit into 0x131, the dotless i, so it is handled
  // first.
  if (c == 0x130)
    return u'i';
  // This capital's small letter lies outside the block, in Latin-1.
  if (c == 0x178)
    return 0xFF;
  const bool oddCapitals = InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E);
  if (oddCapitals)
    return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
  // Of these only 0x138 is even; without this test it would become 0x139, an unrelated capital.
  if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
    return c;
  return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
}

// The capital of a small letter of Latin Extended-A: the inverse of FoldLatinExtendedA.
char16_t UpperLatinExtendedA(char16_t c) {
  if (c == 0xFF)
    return 0x178;
  if (c < 0x100 || c > 0x17F || c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
    return c;
  const bool oddCapitals = InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E);
  if (oddCapitals)
    return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
  return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
}

}  // namespace

char16_t FoldCase(char16_t c) {
  if (c < 0x80)
    return InRange(c, u'A', u'Z') ? static_cast<char16_t>(c + 32) : c;
  // 0xD7 is the multiplication sign, which sits among the capitals; 0xF7, the division sign, is
  // left out likewise in UpperCase.
  if (InRange(c, 0xC0, 0xDE) && c != 0xD7)
    return static_cast<char16_t>(c + 32);
  if (InRange(c, 0x100, 0x17F))
    return FoldLatinExtendedA(c);
  if (InRange(c, 0x391, 0x3AB) && c != 0x3A2)
    return static_cast<char16_t>(c + 32);
  if (InRange(c, 0x410, 0x42F))
    return static_cast<char16_t>(c + 32);
  // These capitals lie 80 below their small letters, not 32: 0x401 becomes 0x451.
  if (InRange(c, 0x400, 0x40F))
    return static_cast<char16_t>(c + 80);
  return c;
}

std::u16string FoldCase(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded)
    c = FoldCase(c);
  return folded;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // Folding never changes the length, so texts of different length cannot be equal.
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i]))
      return false;
  }
  return true;
}

char16_t UpperCase(char16_t c) {
  if (c < 0x80)
    return InRange(c, u'a', u'z') ? static_cast<char16_t>(c - 32) : c;
  if (InRange(c, 0xE0, 0xFE) && c != 0xF7)
    return static_cast<char16_t>(c - 32);
  if (c == 0xFF || InRange(c, 0x100, 0x17F))
    return UpperLatinExtendedA(c);
  // Subtracting 32 would give 0x3A2, which is no letter. FoldCase leaves final sigma as it is, so
  // it does not compare equal to the other sigmas.
  if (c == 0x3C2)
    return 0x3A3;
  if (InRange(c, 0x3B1, 0x3CB))
    return static_cast<char16_t>(c - 32);
  if (InRange(c, 0x430, 0x44F))
    return static_cast<char16_t>(c - 32);
  if (InRange(c, 0x450, 0x45F))
    return static_cast<char16_t>(c - 80);
  return c;
}

}  // namespace framework
