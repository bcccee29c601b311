// The public collections of the whole process: cCommandBars (every bar) and cButtons (every
// button), handed out by each control. They keep only the window of the control that made them
// and reach the model through its bridge on every call, count included (command bar error 2
// once that control is gone, even while other controls and the model live).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "commandbar/model/model_types.h"
#include "platform/window/window.h"

namespace commandbar {

class cButton;
class cCommandBar;

class cButtons {
 public:
  explicit cButtons(win::HWND owner) : owner_(owner) {}

  // The number of buttons of the process, the chevron menu's six included.
  std::int32_t count() const;
  // The button at a position (creation order) or with a key (letter case ignored).
  std::shared_ptr<cButton> Item(const IndexOrKey& index) const;
  // Takes the button out of every bar that holds it, then out of the model.
  void Remove(std::u16string_view key);
  // A new button; its key must be unused by buttons and must not read as a number.
  std::shared_ptr<cButton> Add(std::u16string_view key, std::int32_t icon = -1,
                               std::u16string_view caption = {}, std::int32_t style = 0,
                               std::u16string_view tool_tip = {}, std::int16_t shortcut_key = 0,
                               std::int32_t shortcut_modifiers = eCtrlMask);

 private:
  win::HWND owner_;
};

class cCommandBars {
 public:
  explicit cCommandBars(win::HWND owner) : owner_(owner) {}

  // The number of bars of the process, the chevron menu's three included.
  std::int32_t count() const;
  std::shared_ptr<cCommandBar> Item(const IndexOrKey& index) const;
  // Empties the bar and removes it from the model.
  void Remove(std::u16string_view key);
  // A new bar with a key unused by bars; a title that is not empty is set on it.
  std::shared_ptr<cCommandBar> Add(std::u16string_view key, std::u16string_view title = {});

 private:
  win::HWND owner_;
};

}  // namespace commandbar
