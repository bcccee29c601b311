/*
 * Steps both ways around the history ring and names its speech copies.
 */
#include "core/history.h"

namespace core {

std::u16string HistorySpeechCopyName(int slot, int side) {
  std::u16string name = u"soun";
  // Yields one digit only for 0-9: slot 2, side 1 gives "soun21.tmp".
  name.push_back(static_cast<char16_t>(u'0' + slot));
  name.push_back(static_cast<char16_t>(u'0' + side));
  name.append(u".tmp");
  return name;
}

int PreviousHistorySlot(int current) {
  return current == 0 ? kHistorySlots - 1 : current - 1;
}

int NextHistorySlot(int slot) {
  return slot + 1 >= kHistorySlots ? 0 : slot + 1;
}

}  // namespace core
