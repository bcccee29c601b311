// The public object for one button: cButton keeps only the window of the control that made it
// and the button's key, and reaches the model through that control's bridge on every call
// (command bar error 2 once the control is gone; the missing-key error 5 once the button was
// removed). Key alone works always. Facades are made anew whenever one is handed out; compare
// them by Key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window/window.h"

namespace framework {
class Control;
}

namespace commandbar {

class cCommandBar;

class cButton {
 public:
  cButton(win::HWND owner, std::u16string key) : owner_(owner), key_(std::move(key)) {}

  // Gets the Key for this button. All buttons must have globally unique keys.
  const std::u16string& Key() const { return key_; }
  // Gets/sets a string value associated with this button.
  std::u16string Tag() const;
  void SetTag(std::u16string_view tag);
  // Gets/sets a long value associated with this button.
  std::int32_t ItemData() const;
  void SetItemData(std::int32_t item_data);
  // Gets/sets the caption for this button.
  std::u16string Caption() const;
  void SetCaption(std::u16string_view caption);
  // Gets/sets the 0-based index of an icon to use from the ImageList associated with the
  // control. Set to -1 for no icon.
  std::int32_t IconIndex() const;
  void SetIconIndex(std::int32_t icon_index);
  // Gets/sets a colour which is drawn in the icon box when the item has no icon. Set to -1 for
  // no colour box.
  std::int32_t ColorBox() const;
  void SetColorBox(std::int32_t colour);
  // Gets/sets the tooltip text to display for this button.
  std::u16string ToolTip() const;
  void SetToolTip(std::u16string_view tool_tip);
  // Gets/sets the shortcut key for the accelerator associated with this control. Set to 0 for
  // no accelerator.
  std::int16_t ShortcutKey() const;
  void SetShortcutKey(std::int16_t shortcut_key);
  // Gets/sets the shift modifiers for the accelerator associated with this control. Set to 0
  // for no shift modifiers.
  std::int32_t ShortcutModifiers() const;
  void SetShortcutModifiers(std::int32_t modifiers);
  // Gets/sets the CommandBar to be shown when this button is dropped, if any. Setting a null
  // bar raises Object variable not set (91).
  std::shared_ptr<cCommandBar> Bar() const;
  void SetBar(const std::shared_ptr<cCommandBar>& bar);
  // Gets/sets whether this button is checked.
  bool Checked() const;
  void SetChecked(bool checked);
  // Gets/sets whether this button is enabled or not.
  bool Enabled() const;
  void SetEnabled(bool enabled);
  // Gets/sets whether this button is locked.
  bool Locked() const;
  void SetLocked(bool locked);
  // Gets/sets whether this button's caption is shown when its owning CommandBar is associated
  // with a toolbar.
  bool ShowCaptionInToolbar() const;
  void SetShowCaptionInToolbar(bool show);
  // Gets/sets whether the drop-down glyph is shown for this item when its owning CommandBar is
  // associated with a Toolbar.
  bool ShowDropDownInToolbar() const;
  void SetShowDropDownInToolbar(bool show);
  // Gets/sets whether this button is visible or not.
  bool Visible() const;
  void SetVisible(bool visible);
  // Gets the width of this button when it has the ePanel style.
  std::int32_t PanelWidth() const;
  void SetPanelWidth(std::int32_t width);
  // Gets/sets a control to display over this button.
  std::shared_ptr<framework::Control> PanelControl() const;
  void SetPanelControl(const std::shared_ptr<framework::Control>& panel);

 private:
  win::HWND owner_;
  std::u16string key_;
};

}  // namespace commandbar
