// A command bar control as the model sees it. The control itself (its window, layout, painting,
// input and menus) derives from this class: it implements the few operations below that the
// model calls on a control, and inherits the bridge, through which the public facades
// (cCommandBars, cButtons, cCommandBar, cCommandBarButtons, cButton) reach the process-wide
// model.
//
// Controls are owned by their host (through std::shared_ptr); the model keeps only their window
// handles and finds a control again with ControlFromHwnd, so it never keeps one alive.
//
// Menu mode, the popup stack and the thread hooks ask more of a control (its enabled state, its
// owner form and main-menu flag, closing its menus, hot states, menu keys, hit tests, running a
// button); they belong with those parts and are not declared here.
//
// The bridge: every operation takes the keys of the bar or button it works on and looks them up
// in the registry; a key that is not registered fails with the keyed list's missing-key error
// (5), a position out of range with its subscript error (9). While the control has no window
// (hWnd() is 0) every get answers 0, an empty text, false or nothing and every set does nothing.
// The facades it returns carry this control's window and the key as the model stores it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "commandbar/model/model_types.h"
#include "platform/window/window.h"

namespace framework {
class Control;
}

namespace commandbar {

class cButton;
class cButtonInt;
class cCommandBar;
class cCommandBarButtons;
class cCommandBarInt;

class cCommandBarControl {
 public:
  virtual ~cCommandBarControl() = default;

  // --- What the model asks of the control --------------------------------------------------------
  // The control's window; 0 before it has one (design time) and after it ended.
  virtual win::HWND hWnd() const = 0;
  // Whether the instance has been turned into a popup menu.
  virtual bool IsPopupInstance() const = 0;
  // In use: bound to a bar, or a pooled popup instance while it is taken or shown. Only controls
  // in use hear of bar changes. Setting it true also enables the control.
  virtual bool PopupInUse() const = 0;
  virtual void SetPopupInUse(bool in_use) = 0;
  // A bar that the control's window is attached to changed (directly, or a bar reached through
  // the drop-down bars of the bar it shows: the control compares the bar with its own). `button`
  // is the button concerned, or null.
  virtual void OnBarChanged(cCommandBarInt& bar, EBarChange code,
                            const std::shared_ptr<cButtonInt>& button) = 0;
  // Asks the host for one more instance to serve as a popup menu; null when it gave none. The
  // new instance has registered itself before it is returned.
  virtual std::shared_ptr<cCommandBarControl> RequestPopupInstance() = 0;
  // Re-reads the icon tints of the control's image lists for the colour style, then repaints.
  virtual void RefreshColours() = 0;
  // The key of the bar the control shows, as it was bound; empty when none.
  virtual std::u16string BoundBarKey() const = 0;
  // Makes this control the container of a panel button's control (it is then placed over the
  // button when the bar is painted). May raise; the bridge ignores its errors.
  virtual void AdoptPanelControl(framework::Control& panel) = 0;

  // --- The bridge: all bars of the process (cCommandBars) ----------------------------------------
  std::int32_t fCommandBarCount() const;
  std::shared_ptr<cCommandBar> fCommandBarItem(const IndexOrKey& index) const;
  // Adds a bar; a title that is not empty is set on it.
  std::shared_ptr<cCommandBar> fCommandBarAdd(std::u16string_view key, std::u16string_view title);
  // Empties the bar and removes it from the model (command bar error 3 when it is not there).
  void fCommandBarRemove(std::u16string_view key);

  // --- One bar (cCommandBar, cCommandBarButtons) -------------------------------------------------
  std::u16string fCommandBarTitle(std::u16string_view bar_key) const;
  void fCommandBarTitle(std::u16string_view bar_key, std::u16string_view title);
  std::shared_ptr<cCommandBarButtons> fBarButtons(std::u16string_view bar_key) const;
  std::int32_t fBarButtonCount(std::u16string_view bar_key) const;
  std::shared_ptr<cButton> fBarButtonItem(std::u16string_view bar_key,
                                          const IndexOrKey& index) const;
  void fBarButtonClear(std::u16string_view bar_key);
  // Takes the button out of the bar only; it stays in the model.
  void fBarButtonRemove(std::u16string_view bar_key, std::u16string_view button_key);
  void fBarButtonAdd(std::u16string_view bar_key, std::u16string_view button_key);
  void fBarButtonInsertBefore(std::u16string_view bar_key, std::u16string_view button_key,
                              std::u16string_view before_key);
  void fBarButtonInsertAfter(std::u16string_view bar_key, std::u16string_view button_key,
                             std::u16string_view after_key);

  // --- All buttons of the process (cButtons) -----------------------------------------------------
  std::int32_t fButtonCount() const;
  std::shared_ptr<cButton> fButtonItem(const IndexOrKey& index) const;
  // Creates the button, then sets its icon (unless -1), caption (unless empty), style (unless
  // 0), and always its shortcut key, shortcut modifiers and tool tip.
  std::shared_ptr<cButton> fButtonAdd(std::u16string_view key, std::int32_t icon,
                                      std::u16string_view caption, std::int32_t style,
                                      std::u16string_view tool_tip, std::int16_t shortcut_key,
                                      std::int32_t shortcut_modifiers);
  // Takes the button out of every bar that holds it, then out of the model (error 3 when it
  // is not there).
  void fButtonRemove(std::u16string_view key);

  // --- One button (cButton); each pair is the property's get and set -----------------------------
  std::u16string fButtonCaption(std::u16string_view key) const;
  void fButtonCaption(std::u16string_view key, std::u16string_view caption);
  std::u16string fButtonToolTip(std::u16string_view key) const;
  void fButtonToolTip(std::u16string_view key, std::u16string_view tool_tip);
  std::int32_t fButtonColorBox(std::u16string_view key) const;
  void fButtonColorBox(std::u16string_view key, std::int32_t colour);
  std::int32_t fButtonIconIndex(std::u16string_view key) const;
  void fButtonIconIndex(std::u16string_view key, std::int32_t icon);
  std::int32_t fButtonPanelWidth(std::u16string_view key) const;
  void fButtonPanelWidth(std::u16string_view key, std::int32_t width);
  std::int16_t fButtonShortcutKey(std::u16string_view key) const;
  void fButtonShortcutKey(std::u16string_view key, std::int16_t shortcut_key);
  std::int32_t fButtonShortcutModifiers(std::u16string_view key) const;
  void fButtonShortcutModifiers(std::u16string_view key, std::int32_t modifiers);
  bool fButtonEnabled(std::u16string_view key) const;
  void fButtonEnabled(std::u16string_view key, bool enabled);
  bool fButtonLocked(std::u16string_view key) const;
  void fButtonLocked(std::u16string_view key, bool locked);
  bool fButtonVisible(std::u16string_view key) const;
  void fButtonVisible(std::u16string_view key, bool visible);
  bool fButtonChecked(std::u16string_view key) const;
  void fButtonChecked(std::u16string_view key, bool checked);
  bool fButtonShowCaptionInToolbar(std::u16string_view key) const;
  void fButtonShowCaptionInToolbar(std::u16string_view key, bool show);
  bool fButtonShowDropDownInToolbar(std::u16string_view key) const;
  void fButtonShowDropDownInToolbar(std::u16string_view key, bool show);
  // The drop-down bar as a facade, or null. Setting it takes the bar the facade names; a null
  // facade raises Object variable not set (91): the bridge cannot clear the drop-down bar.
  std::shared_ptr<cCommandBar> fButtonBar(std::u16string_view key) const;
  void fButtonBar(std::u16string_view key, const cCommandBar* bar);
  // The panel control, or null. Setting it (ignored on popup instances) hides the previous
  // panel control, makes this control the container of the new one and hides it until the bar
  // is painted; errors of the panel controls are ignored.
  std::shared_ptr<framework::Control> fButtonPanelControl(std::u16string_view key) const;
  void fButtonPanelControl(std::u16string_view key,
                           const std::shared_ptr<framework::Control>& panel);

  // The 1-based position of the button (compared by identity) in the bar this control shows; 0
  // without a window, without a bound bar (or one no longer registered), or when it is not there.
  std::int32_t ToolbarIndexOfButton(const cButtonInt& button) const;

 private:
  bool HasWindow() const { return hWnd() != nullptr; }
};

}  // namespace commandbar
