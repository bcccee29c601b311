// The items and the selection of a combo box, without any window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace win::detail::combo {

struct ComboItem {
  std::u16string text;
  int image = -1;
  int selected_image = -1;
  int overlay = -1;
  int indent = 0;
  LPARAM data = 0;
};

class ComboModel {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool IsValid(int index) const { return index >= 0 && index < Count(); }
  ComboItem* At(int index) { return IsValid(index) ? &items_[index] : nullptr; }
  const ComboItem* At(int index) const { return IsValid(index) ? &items_[index] : nullptr; }

  // Inserts before `index` (-1 appends); returns the new item's index, or -1 when `index` is
  // neither -1 nor 0..Count().
  int Insert(int index, ComboItem item);
  // Returns the number of items left, or -1 for an invalid index. The selection stays on its
  // item; deleting the selected item leaves nothing selected.
  int Delete(int index);
  void Clear();

  int Selection() const { return selection_; }
  // Selects `index`; -1 or an invalid index clears the selection and returns false.
  bool Select(int index);

  // Searches from the item after `start` (-1: from the first), wrapping round, letters compared
  // without case; `exact` compares whole texts, otherwise `text` must begin the item's text.
  // Returns the index found, or -1.
  int Find(std::u16string_view text, int start, bool exact) const;

 private:
  std::vector<ComboItem> items_;
  int selection_ = -1;
};

// Letter case folded unit by unit (simple case folding of the basic plane).
std::u16string FoldCase(std::u16string_view text);

}  // namespace win::detail::combo
