// The ring of the last three translations. Each slot keeps the four pane texts, the two list
// indexes and whether copies of the two speech pages were kept in the temporary folder.
#pragma once

#include <array>
#include <string>

namespace core {

inline constexpr int kHistorySlots = 3;

enum PaneText : int {
  kSourceText = 0,
  kTranslationText = 1,
  kRomanisationText = 2,
  kDictionaryText = 3
};

// Speech sides: 0 the translation (speaker 0), 1 the source (speaker 1).
enum SpeechSide : int { kTranslationSide = 0, kSourceSide = 1 };

// "soun" + slot + side + ".tmp", the history copy of a speech page.
std::u16string HistorySpeechCopyName(int slot, int side);

// The slot the Back command shows next: the one before `current`, 0 wrapping to 2.
int PreviousHistorySlot(int current);

// The slot after `slot`, 2 wrapping to 0.
int NextHistorySlot(int slot);

}  // namespace core
