/*
 * Keeps the selected index on the same item as items come and go, and searches by comparing texts
 * that have both been through FoldCase.
 */
#include "platform/controls/combobox/combo_model.h"

#include <unicode/uchar.h>

namespace win::detail::combo {

int ComboModel::Insert(int index, ComboItem item) {
  if (index == -1)
    index = Count();
  if (index < 0 || index > Count())
    return -1;
  items_.insert(items_.begin() + index, std::move(item));
  // An insert at the selected position pushes that item down: selection 2 with an insert at 2
  // becomes 3.
  if (selection_ >= index)
    ++selection_;
  return index;
}

int ComboModel::Delete(int index) {
  if (!IsValid(index))
    return -1;
  items_.erase(items_.begin() + index);
  if (selection_ == index)
    selection_ = -1;
  else if (selection_ > index)
    --selection_;
  return Count();
}

void ComboModel::Clear() {
  items_.clear();
  selection_ = -1;
}

bool ComboModel::Select(int index) {
  selection_ = IsValid(index) ? index : -1;
  return selection_ != -1;
}

int ComboModel::Find(std::u16string_view text, int start, bool exact) const {
  const int n = Count();
  if (n == 0)
    return -1;
  const std::u16string wanted = FoldCase(text);
  // The start item is tested last: with 5 items and start 3 the order is 4, 0, 1, 2, 3.
  const int first = IsValid(start) ? start + 1 : 0;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::u16string candidate = FoldCase(items_[i].text);
    bool match = exact ? candidate == wanted : candidate.starts_with(wanted);
    if (match)
      return i;
  }
  return -1;
}

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& unit : out) {
    // Surrogate halves are left alone, as one half has no case of its own.
    if (unit < 0xD800 || unit > 0xDFFF)
      unit = static_cast<char16_t>(u_foldCase(unit, U_FOLD_CASE_DEFAULT));
  }
  return out;
}

}  // namespace win::detail::combo
