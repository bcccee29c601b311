/*
 * Add fills the entries from 1 up to count_ and Takes searches the same range; a count_ of -1
 * makes Takes accept everything without looking at them.
 */
#include "controls/combobox/message_table.h"

namespace combobox {

MessageTable::AddResult MessageTable::Add(win::UINT message) {
  if (message == ALL_MESSAGES) {
    count_ = -1;
    return AddResult::kAdded;
  }
  if (count_ >= MSG_ENTRIES)
    return AddResult::kOverflow;
  // With count_ at -1 this loop is skipped, and the new identifier goes into entry 1.
  for (int i = 1; i <= count_; ++i) {
    if (entries_[i] == 0) {
      entries_[i] = message;
      return AddResult::kAdded;
    }
    if (entries_[i] == message)
      return AddResult::kAlreadyThere;
  }
  // A table that took every message becomes a table of this one message.
  if (count_ < 0)
    count_ = 0;
  entries_[++count_] = message;
  return AddResult::kAdded;
}

bool MessageTable::Takes(win::UINT message) const {
  if (count_ < 0)
    return true;
  for (int i = 1; i <= count_; ++i)
    if (entries_[i] == message)
      return true;
  return false;
}

}  // namespace combobox
