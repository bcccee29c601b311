// The bridge of a command bar control: what the public facades ask of the control that made
// them, carried out on the process-wide model.
#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_facade.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/error_guard.h"
#include "framework/forms/control.h"

namespace commandbar {

namespace {

// The string is passed on as a key, so "2" looks for the bar with that key and not for the second
// bar. An unknown key raises the missing-key error 5, which is why the callers below use the
// result without a null test.
std::shared_ptr<cCommandBarInt> Bar(std::u16string_view key) {
  return BarItem(std::u16string(key));
}

// Searches all buttons of the shared model and not those of one bar; button keys are globally
// unique, so the key is enough.
std::shared_ptr<cButtonInt> Button(std::u16string_view key) {
  return ButtonItem(std::u16string(key));
}

}  // namespace

// --- All bars ------------------------------------------------------------------------------------

std::int32_t cCommandBarControl::fCommandBarCount() const {
  // The count covers the process-wide model, not just bars made through this control. Without a
  // window the getters here answer 0, false, empty or null, and the setters do nothing.
  return HasWindow() ? BarCount() : 0;
}

// The index is turned into the bar's key at once, so the facade goes on naming the same bar when
// positions shift later.
std::shared_ptr<cCommandBar> cCommandBarControl::fCommandBarItem(const IndexOrKey& index) const {
  if (!HasWindow())
    return nullptr;
  return std::make_shared<cCommandBar>(hWnd(), BarItem(index)->Key());
}

// The title is written only when one is given, so an empty title leaves the bar as CreateBar made
// it. The facade is built from the key passed in, with no second lookup.
std::shared_ptr<cCommandBar> cCommandBarControl::fCommandBarAdd(std::u16string_view key,
                                                                std::u16string_view title) {
  if (!HasWindow())
    return nullptr;
  const auto bar = CreateBar(key);
  if (!title.empty())
    bar->SetTitle(title);
  return std::make_shared<cCommandBar>(hWnd(), std::u16string(key));
}

// The bar leaves the shared model, so it is gone for other controls too, and facades still holding
// its key fail with error 5 on their next call.
void cCommandBarControl::fCommandBarRemove(std::u16string_view key) {
  if (HasWindow())
    RemoveBar(key);
}

// --- One bar -------------------------------------------------------------------------------------

std::u16string cCommandBarControl::fCommandBarTitle(std::u16string_view bar_key) const {
  return HasWindow() ? Bar(bar_key)->Title() : std::u16string();
}

void cCommandBarControl::fCommandBarTitle(std::u16string_view bar_key, std::u16string_view title) {
  if (HasWindow())
    Bar(bar_key)->SetTitle(title);
}

// The bar key is not checked here. A list for an unknown bar is still handed out, and error 5
// comes from the first call on it that needs the bar.
std::shared_ptr<cCommandBarButtons> cCommandBarControl::fBarButtons(
    std::u16string_view bar_key) const {
  if (!HasWindow())
    return nullptr;
  return std::make_shared<cCommandBarButtons>(hWnd(), std::u16string(bar_key));
}

std::int32_t cCommandBarControl::fBarButtonCount(std::u16string_view bar_key) const {
  return HasWindow() ? Bar(bar_key)->Count() : 0;
}

// An index counts within this bar, but the facade carries only the button's own key and does not
// remember the bar it was found in.
std::shared_ptr<cButton> cCommandBarControl::fBarButtonItem(std::u16string_view bar_key,
                                                            const IndexOrKey& index) const {
  if (!HasWindow())
    return nullptr;
  return std::make_shared<cButton>(hWnd(), Bar(bar_key)->Item(index)->Key());
}

void cCommandBarControl::fBarButtonClear(std::u16string_view bar_key) {
  if (HasWindow())
    Bar(bar_key)->Clear();
}

// Both keys are resolved before the bar is asked to act, so an unknown one raises error 5 with the
// bar unchanged. The button is looked up in the whole model, whether or not this bar holds it.
void cCommandBarControl::fBarButtonRemove(std::u16string_view bar_key,
                                          std::u16string_view button_key) {
  if (HasWindow())
    Bar(bar_key)->Remove(Button(button_key));
}

// Only places a button that is already in the model, so fButtonAdd has to come first. The same
// button may be added to several bars.
void cCommandBarControl::fBarButtonAdd(std::u16string_view bar_key,
                                       std::u16string_view button_key) {
  if (HasWindow())
    Bar(bar_key)->Add(Button(button_key));
}

// The first button key names the button to place, the second the one it goes in front of. All
// three lookups must succeed before the bar is touched.
void cCommandBarControl::fBarButtonInsertBefore(std::u16string_view bar_key,
                                                std::u16string_view button_key,
                                                std::u16string_view before_key) {
  if (HasWindow())
    Bar(bar_key)->InsertBefore(Button(button_key), Button(before_key));
}

void cCommandBarControl::fBarButtonInsertAfter(std::u16string_view bar_key,
                                               std::u16string_view button_key,
                                               std::u16string_view after_key) {
  if (HasWindow())
    Bar(bar_key)->InsertAfter(Button(button_key), Button(after_key));
}

// --- All buttons ---------------------------------------------------------------------------------

std::int32_t cCommandBarControl::fButtonCount() const {
  return HasWindow() ? ButtonCount() : 0;
}

// Unlike fBarButtonItem, an index here counts through the list of all buttons, so the same number
// can name a different button.
std::shared_ptr<cButton> cCommandBarControl::fButtonItem(const IndexOrKey& index) const {
  if (!HasWindow())
    return nullptr;
  return std::make_shared<cButton>(hWnd(), ButtonItem(index)->Key());
}

std::shared_ptr<cButton> cCommandBarControl::fButtonAdd(
    std::u16string_view key, std::int32_t icon, std::u16string_view caption, std::int32_t style,
    std::u16string_view tool_tip, std::int16_t shortcut_key, std::int32_t shortcut_modifiers) {
  if (!HasWindow())
    return nullptr;
  const auto button = CreateButton(key);
  // No icon (-1), an empty caption and the normal style are what a new button already has, so
  // those setters are skipped. With icon 3, no caption and the normal style, only the icon, the
  // shortcut pair and the tool tip are written.
  if (icon != -1)
    button->SetIconIndex(icon);
  if (!caption.empty())
    button->SetCaption(caption);
  if (style != eButtonStyleNormal)
    button->SetStyle(style);
  // These three setters only store their value and notify no bar, so they run without a test.
  button->SetShortcutKey(shortcut_key);
  button->SetShortcutModifiers(shortcut_modifiers);
  button->SetToolTip(tool_tip);
  return std::make_shared<cButton>(hWnd(), std::u16string(key));
}

// Takes the button out of the model as a whole; fBarButtonRemove takes it out of a single bar.
void cCommandBarControl::fButtonRemove(std::u16string_view key) {
  if (HasWindow())
    RemoveButton(key);
}

// --- One button ----------------------------------------------------------------------------------

std::u16string cCommandBarControl::fButtonCaption(std::u16string_view key) const {
  return HasWindow() ? Button(key)->Caption() : std::u16string();
}

// Each bar holding the button gets a size notice, even when the new text equals the old.
void cCommandBarControl::fButtonCaption(std::u16string_view key, std::u16string_view caption) {
  if (HasWindow())
    Button(key)->SetCaption(caption);
}

std::u16string cCommandBarControl::fButtonToolTip(std::u16string_view key) const {
  return HasWindow() ? Button(key)->ToolTip() : std::u16string();
}

void cCommandBarControl::fButtonToolTip(std::u16string_view key, std::u16string_view tool_tip) {
  if (HasWindow())
    Button(key)->SetToolTip(tool_tip);
}

std::int32_t cCommandBarControl::fButtonColorBox(std::u16string_view key) const {
  return HasWindow() ? Button(key)->ColorBox() : 0;
}

void cCommandBarControl::fButtonColorBox(std::u16string_view key, std::int32_t colour) {
  if (HasWindow())
    Button(key)->SetColorBox(colour);
}

// No icon is -1 and the first icon is 0; 0 is also the answer of a control without a window.
std::int32_t cCommandBarControl::fButtonIconIndex(std::u16string_view key) const {
  return HasWindow() ? Button(key)->IconIndex() : 0;
}

void cCommandBarControl::fButtonIconIndex(std::u16string_view key, std::int32_t icon) {
  if (HasWindow())
    Button(key)->SetIconIndex(icon);
}

std::int32_t cCommandBarControl::fButtonPanelWidth(std::u16string_view key) const {
  return HasWindow() ? Button(key)->PanelWidth() : 0;
}

void cCommandBarControl::fButtonPanelWidth(std::u16string_view key, std::int32_t width) {
  if (HasWindow())
    Button(key)->SetPanelWidth(width);
}

std::int16_t cCommandBarControl::fButtonShortcutKey(std::u16string_view key) const {
  return HasWindow() ? Button(key)->ShortcutKey() : std::int16_t{0};
}

void cCommandBarControl::fButtonShortcutKey(std::u16string_view key, std::int16_t shortcut_key) {
  if (HasWindow())
    Button(key)->SetShortcutKey(shortcut_key);
}

std::int32_t cCommandBarControl::fButtonShortcutModifiers(std::u16string_view key) const {
  return HasWindow() ? Button(key)->ShortcutModifiers() : 0;
}

// Kept apart from the shortcut key, but the two work as a pair: modifiers are compared exactly, so
// a button stored with Ctrl does not answer Ctrl+Shift.
void cCommandBarControl::fButtonShortcutModifiers(std::u16string_view key, std::int32_t modifiers) {
  if (HasWindow())
    Button(key)->SetShortcutModifiers(modifiers);
}

bool cCommandBarControl::fButtonEnabled(std::u16string_view key) const {
  return HasWindow() && Button(key)->Enabled();
}

void cCommandBarControl::fButtonEnabled(std::u16string_view key, bool enabled) {
  if (HasWindow())
    Button(key)->SetEnabled(enabled);
}

bool cCommandBarControl::fButtonLocked(std::u16string_view key) const {
  return HasWindow() && Button(key)->Locked();
}

// Locking leaves the enabled flag alone, so unlocking brings back whichever enabled state the
// button had.
void cCommandBarControl::fButtonLocked(std::u16string_view key, bool locked) {
  if (HasWindow())
    Button(key)->SetLocked(locked);
}

bool cCommandBarControl::fButtonVisible(std::u16string_view key) const {
  return HasWindow() && Button(key)->Visible();
}

void cCommandBarControl::fButtonVisible(std::u16string_view key, bool visible) {
  if (HasWindow())
    Button(key)->SetVisible(visible);
}

bool cCommandBarControl::fButtonChecked(std::u16string_view key) const {
  return HasWindow() && Button(key)->Checked();
}

// The value read back may differ from the one set. Styles without a checked state ignore the call,
// and the option-group rule runs before it returns: unchecking the only checked eRadio button of a
// group checks it again.
void cCommandBarControl::fButtonChecked(std::u16string_view key, bool checked) {
  if (HasWindow())
    Button(key)->SetChecked(checked);
}

bool cCommandBarControl::fButtonShowCaptionInToolbar(std::u16string_view key) const {
  return HasWindow() && Button(key)->ShowCaptionInToolbar();
}

void cCommandBarControl::fButtonShowCaptionInToolbar(std::u16string_view key, bool show) {
  if (HasWindow())
    Button(key)->SetShowCaptionInToolbar(show);
}

bool cCommandBarControl::fButtonShowDropDownInToolbar(std::u16string_view key) const {
  return HasWindow() && Button(key)->ShowDropDownInToolbar();
}

void cCommandBarControl::fButtonShowDropDownInToolbar(std::u16string_view key, bool show) {
  if (HasWindow())
    Button(key)->SetShowDropDownInToolbar(show);
}

// The button refers to its drop-down bar weakly, so null means either that none was set or that
// the bar has ended.
std::shared_ptr<cCommandBar> cCommandBarControl::fButtonBar(std::u16string_view key) const {
  if (!HasWindow())
    return nullptr;
  const auto bar = Button(key)->Bar();
  return bar ? std::make_shared<cCommandBar>(hWnd(), bar->Key()) : nullptr;
}

void cCommandBarControl::fButtonBar(std::u16string_view key, const cCommandBar* bar) {
  if (!HasWindow())
    return;
  // The button is looked up before the null test, so an unknown button key raises error 5 even
  // when the bar is null as well.
  const auto button = Button(key);
  if (bar == nullptr)
    framework::Raise(framework::kErrObjectNotSet);
  // Only the key of the facade is used and the bar is looked up anew, so a facade of a removed bar
  // raises error 5 and the button keeps its old drop-down bar.
  button->SetBar(Bar(bar->Key()));
}

std::shared_ptr<framework::Control> cCommandBarControl::fButtonPanelControl(
    std::u16string_view key) const {
  return HasWindow() ? Button(key)->PanelControl() : nullptr;
}

void cCommandBarControl::fButtonPanelControl(std::u16string_view key,
                                             const std::shared_ptr<framework::Control>& panel) {
  if (IsPopupInstance() || !HasWindow())
    return;
  const auto button = Button(key);
  framework::ResumeNext ignore_errors;
  // The old panel is hidden while the button still refers to it; after SetPanelControl below it
  // could no longer be reached from here. Each step runs separately, so a failing one does not
  // keep the next from being tried.
  if (const auto previous = button->PanelControl())
    ignore_errors.Run([&] { previous->SetVisible(false); });
  if (panel) {
    ignore_errors.Run([&] { AdoptPanelControl(*panel); });
    ignore_errors.Run([&] { panel->SetVisible(false); });
  }
  // Stored last, so the size notice goes out once the new panel is adopted and hidden. The button
  // holds it weakly, so the host must keep it alive; null just clears it.
  button->SetPanelControl(panel);
}

std::int32_t cCommandBarControl::ToolbarIndexOfButton(const cButtonInt& button) const {
  const std::u16string bound = BoundBarKey();
  // HasBar is asked first because Bar would raise error 5 for a bound key that no longer names a
  // bar; here that case answers 0, like having no bound bar.
  if (!HasWindow() || bound.empty() || !HasBar(bound))
    return 0;
  return Bar(bound)->PositionOf(button);
}

}  // namespace commandbar
