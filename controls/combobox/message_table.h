// A subclassed window's list of messages for one phase (before or after its own procedure): up
// to MSG_ENTRIES identifiers, or every message. A free entry (0) is reused by the next addition.
#pragma once

#include <array>

#include "platform/base/win_types.h"

namespace combobox {

inline constexpr int MSG_ENTRIES = 32;
// Stands for every message (the count -1 of a table).
inline constexpr win::UINT ALL_MESSAGES = 0xFFFFFFFFu;

class MessageTable {
 public:
  enum class AddResult { kAdded, kAlreadyThere, kOverflow };

  // ALL_MESSAGES makes the table take every message; a full table refuses any further
  // identifier, even one it holds, and stays as it is.
  AddResult Add(win::UINT message);
  void Clear() { count_ = 0; }
  bool Takes(win::UINT message) const;

  // -1 for every message, else the number of entries in use.
  int Count() const { return count_; }

 private:
  int count_ = 0;
  std::array<win::UINT, MSG_ENTRIES + 1> entries_{};  // entries 1..MSG_ENTRIES
};

}  // namespace combobox
