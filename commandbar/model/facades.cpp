// The public facades: each member finds the control that made the facade (ControlFromHwnd) and
// forwards to its bridge with the facade's key.
#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_facade.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/collection_facades.h"
#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/command_bar_errors.h"
#include "commandbar/model/control_directory.h"
#include "commandbar/model/registry.h"

namespace commandbar {

// --- cCommandBar ---------------------------------------------------------------------------------

std::u16string cCommandBar::Title() const {
  // ControlFromHwnd hands back a strong reference, and the temporary lives to the end of the
  // statement, so the control stays allocated while the bridge call runs. When the owner window is
  // gone it raises command bar error 2, so a facade kept longer than its control fails here
  // instead of reaching a freed object.
  return ControlFromHwnd(owner_)->fCommandBarTitle(key_);
}

void cCommandBar::SetTitle(std::u16string_view title) {
  // The bridges use one name for reading and writing: the key alone reads, as in Title above, and
  // a second argument makes the call a write.
  ControlFromHwnd(owner_)->fCommandBarTitle(key_, title);
}

std::shared_ptr<cCommandBarButtons> cCommandBar::Buttons() const {
  return ControlFromHwnd(owner_)->fBarButtons(key_);
}

// --- cCommandBarButtons --------------------------------------------------------------------------

std::int32_t cCommandBarButtons::count() const {
  return ControlFromHwnd(owner_)->fBarButtonCount(bar_key_);
}

std::shared_ptr<cButton> cCommandBarButtons::Item(const IndexOrKey& index) const {
  return ControlFromHwnd(owner_)->fBarButtonItem(bar_key_, index);
}

void cCommandBarButtons::Clear() {
  ControlFromHwnd(owner_)->fBarButtonClear(bar_key_);
}

void cCommandBarButtons::Remove(std::u16string_view key) {
  ControlFromHwnd(owner_)->fBarButtonRemove(bar_key_, key);
}

void cCommandBarButtons::Add(const std::shared_ptr<cButton>& btn) {
  // The null test comes first because the key is read through this pointer below; a null button
  // therefore raises the object-not-set error even when the owning control has ended as well.
  if (!btn)
    RaiseCommandBarError(eErrObjectVariableNotSet);
  // Only the button's key is passed on, not its facade; the control that does the work is the one
  // behind this collection, whichever control the button's facade came from.
  ControlFromHwnd(owner_)->fBarButtonAdd(bar_key_, btn->Key());
}

void cCommandBarButtons::InsertBefore(const std::shared_ptr<cButton>& btn,
                                      const std::shared_ptr<cButton>& btn_before) {
  // Either argument missing refuses the call before the owner is looked up, so no bar has been
  // touched by then.
  if (!btn || !btn_before)
    RaiseCommandBarError(eErrObjectVariableNotSet);
  ControlFromHwnd(owner_)->fBarButtonInsertBefore(bar_key_, btn->Key(), btn_before->Key());
}

void cCommandBarButtons::InsertAfter(const std::shared_ptr<cButton>& btn,
                                     const std::shared_ptr<cButton>& btn_after) {
  if (!btn || !btn_after)
    RaiseCommandBarError(eErrObjectVariableNotSet);
  // The order is bar, button to insert, reference button: with "file", "save" and "open", "save"
  // is to land after "open" on the bar "file". All three are strings, so a swapped pair would
  // still compile.
  ControlFromHwnd(owner_)->fBarButtonInsertAfter(bar_key_, btn->Key(), btn_after->Key());
}

// --- cButton -------------------------------------------------------------------------------------

std::u16string cButton::Tag() const {
  // Called for its check alone: the result is dropped, and a missing owner raises error 2 before
  // the button is looked up. The tag then comes straight from the registry's button, with no
  // bridge in between, so facades of different controls with the same key read the same tag.
  ControlFromHwnd(owner_);
  return ButtonItem(key_)->Tag();
}

void cButton::SetTag(std::u16string_view tag) {
  ControlFromHwnd(owner_);
  // The button is looked up by key on each call. If it was removed and another created under the
  // same key, an old facade writes to the new button.
  ButtonItem(key_)->SetTag(tag);
}

std::int32_t cButton::ItemData() const {
  ControlFromHwnd(owner_);
  return ButtonItem(key_)->ItemData();
}

void cButton::SetItemData(std::int32_t item_data) {
  // Without this check, item data could still be written through a facade whose control has ended,
  // as long as another control keeps the model alive.
  ControlFromHwnd(owner_);
  ButtonItem(key_)->SetItemData(item_data);
}

std::u16string cButton::Caption() const {
  return ControlFromHwnd(owner_)->fButtonCaption(key_);
}

void cButton::SetCaption(std::u16string_view caption) {
  ControlFromHwnd(owner_)->fButtonCaption(key_, caption);
}

std::int32_t cButton::IconIndex() const {
  return ControlFromHwnd(owner_)->fButtonIconIndex(key_);
}

void cButton::SetIconIndex(std::int32_t icon_index) {
  ControlFromHwnd(owner_)->fButtonIconIndex(key_, icon_index);
}

std::int32_t cButton::ColorBox() const {
  return ControlFromHwnd(owner_)->fButtonColorBox(key_);
}

void cButton::SetColorBox(std::int32_t colour) {
  ControlFromHwnd(owner_)->fButtonColorBox(key_, colour);
}

std::u16string cButton::ToolTip() const {
  return ControlFromHwnd(owner_)->fButtonToolTip(key_);
}

void cButton::SetToolTip(std::u16string_view tool_tip) {
  ControlFromHwnd(owner_)->fButtonToolTip(key_, tool_tip);
}

std::int16_t cButton::ShortcutKey() const {
  return ControlFromHwnd(owner_)->fButtonShortcutKey(key_);
}

void cButton::SetShortcutKey(std::int16_t shortcut_key) {
  ControlFromHwnd(owner_)->fButtonShortcutKey(key_, shortcut_key);
}

std::int32_t cButton::ShortcutModifiers() const {
  return ControlFromHwnd(owner_)->fButtonShortcutModifiers(key_);
}

void cButton::SetShortcutModifiers(std::int32_t modifiers) {
  // The value is a sum of EShortcutModifiers bits: Ctrl with Shift is 2 + 1 = 3, and all three
  // together are 7.
  ControlFromHwnd(owner_)->fButtonShortcutModifiers(key_, modifiers);
}

std::shared_ptr<cCommandBar> cButton::Bar() const {
  return ControlFromHwnd(owner_)->fButtonBar(key_);
}

void cButton::SetBar(const std::shared_ptr<cCommandBar>& bar) {
  // Passes a plain pointer, which the caller's shared pointer keeps valid for the length of the
  // call. An empty argument arrives as null.
  ControlFromHwnd(owner_)->fButtonBar(key_, bar.get());
}

bool cButton::Checked() const {
  return ControlFromHwnd(owner_)->fButtonChecked(key_);
}

void cButton::SetChecked(bool checked) {
  ControlFromHwnd(owner_)->fButtonChecked(key_, checked);
}

bool cButton::Enabled() const {
  return ControlFromHwnd(owner_)->fButtonEnabled(key_);
}

void cButton::SetEnabled(bool enabled) {
  ControlFromHwnd(owner_)->fButtonEnabled(key_, enabled);
}

bool cButton::Locked() const {
  return ControlFromHwnd(owner_)->fButtonLocked(key_);
}

void cButton::SetLocked(bool locked) {
  ControlFromHwnd(owner_)->fButtonLocked(key_, locked);
}

bool cButton::ShowCaptionInToolbar() const {
  return ControlFromHwnd(owner_)->fButtonShowCaptionInToolbar(key_);
}

void cButton::SetShowCaptionInToolbar(bool show) {
  ControlFromHwnd(owner_)->fButtonShowCaptionInToolbar(key_, show);
}

bool cButton::ShowDropDownInToolbar() const {
  return ControlFromHwnd(owner_)->fButtonShowDropDownInToolbar(key_);
}

void cButton::SetShowDropDownInToolbar(bool show) {
  ControlFromHwnd(owner_)->fButtonShowDropDownInToolbar(key_, show);
}

bool cButton::Visible() const {
  return ControlFromHwnd(owner_)->fButtonVisible(key_);
}

void cButton::SetVisible(bool visible) {
  ControlFromHwnd(owner_)->fButtonVisible(key_, visible);
}

std::int32_t cButton::PanelWidth() const {
  return ControlFromHwnd(owner_)->fButtonPanelWidth(key_);
}

void cButton::SetPanelWidth(std::int32_t width) {
  ControlFromHwnd(owner_)->fButtonPanelWidth(key_, width);
}

std::shared_ptr<framework::Control> cButton::PanelControl() const {
  return ControlFromHwnd(owner_)->fButtonPanelControl(key_);
}

void cButton::SetPanelControl(const std::shared_ptr<framework::Control>& panel) {
  // Unlike SetBar, this hands over the shared pointer itself, so the receiver can take a share in
  // the panel's ownership.
  ControlFromHwnd(owner_)->fButtonPanelControl(key_, panel);
}

// --- cButtons ------------------------------------------------------------------------------------

std::int32_t cButtons::count() const {
  return ControlFromHwnd(owner_)->fButtonCount();
}

std::shared_ptr<cButton> cButtons::Item(const IndexOrKey& index) const {
  return ControlFromHwnd(owner_)->fButtonItem(index);
}

void cButtons::Remove(std::u16string_view key) {
  // Removal goes by key alone; a caller that has only a position must fetch the item first and ask
  // it for its key.
  ControlFromHwnd(owner_)->fButtonRemove(key);
}

std::shared_ptr<cButton> cButtons::Add(std::u16string_view key, std::int32_t icon,
                                       std::u16string_view caption, std::int32_t style,
                                       std::u16string_view tool_tip, std::int16_t shortcut_key,
                                       std::int32_t shortcut_modifiers) {
  // Icon, style and modifiers are all 32-bit integers, so swapping two of them here would compile
  // without a complaint.
  return ControlFromHwnd(owner_)->fButtonAdd(key, icon, caption, style, tool_tip, shortcut_key,
                                             shortcut_modifiers);
}

// --- cCommandBars --------------------------------------------------------------------------------

std::int32_t cCommandBars::count() const {
  return ControlFromHwnd(owner_)->fCommandBarCount();
}

std::shared_ptr<cCommandBar> cCommandBars::Item(const IndexOrKey& index) const {
  return ControlFromHwnd(owner_)->fCommandBarItem(index);
}

void cCommandBars::Remove(std::u16string_view key) {
  ControlFromHwnd(owner_)->fCommandBarRemove(key);
}

std::shared_ptr<cCommandBar> cCommandBars::Add(std::u16string_view key, std::u16string_view title) {
  return ControlFromHwnd(owner_)->fCommandBarAdd(key, title);
}

}  // namespace commandbar
