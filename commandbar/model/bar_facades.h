// The public objects for one bar: cCommandBar and the list of its buttons, cCommandBarButtons.
// Each keeps only the window of the control that made it and the bar's key, and reaches the
// model through that control's bridge on every call (command bar error 2 once the control is
// gone). Facades are made anew whenever one is handed out; compare them by Key. A key that no
// longer names a bar fails with the keyed list's missing-key error (5).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commandbar/model/model_types.h"
#include "platform/window/window.h"

namespace commandbar {

class cButton;
class cCommandBarButtons;

class cCommandBar {
 public:
  cCommandBar(win::HWND owner, std::u16string key) : owner_(owner), key_(std::move(key)) {}

  // Gets the key of this CommandBar.
  const std::u16string& Key() const { return key_; }
  // Gets/sets the title of this CommandBar.
  std::u16string Title() const;
  void SetTitle(std::u16string_view title);
  // Gets the collection of buttons associated with this CommandBar.
  std::shared_ptr<cCommandBarButtons> Buttons() const;

 private:
  win::HWND owner_;
  std::u16string key_;
};

class cCommandBarButtons {
 public:
  cCommandBarButtons(win::HWND owner, std::u16string bar_key)
      : owner_(owner), bar_key_(std::move(bar_key)) {}

  // Gets the number of Buttons associated with this CommandBar.
  std::int32_t count() const;
  // Gets the Button with the specified index or key in the CommandBar.
  std::shared_ptr<cButton> Item(const IndexOrKey& index) const;
  // Clears all Button objects associated with this CommandBar.
  void Clear();
  // Removes the Button with the specified key from the command bar (by key only).
  void Remove(std::u16string_view key);
  // Adds a new Button to this CommandBar. A null button raises command bar error 8 first.
  void Add(const std::shared_ptr<cButton>& btn);
  // Inserts a Button before the specified button in the CommandBar.
  void InsertBefore(const std::shared_ptr<cButton>& btn,
                    const std::shared_ptr<cButton>& btn_before);
  // Inserts a Button after the specified button in the CommandBar.
  void InsertAfter(const std::shared_ptr<cButton>& btn, const std::shared_ptr<cButton>& btn_after);

 private:
  win::HWND owner_;
  std::u16string bar_key_;
};

}  // namespace commandbar
