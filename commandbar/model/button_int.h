// One button of the process-wide command bar model. The registry owns every button (the only
// std::shared_ptr kept for long); bars, controls and facades reach it through weak references or
// by key. A button may stand in any number of bars and is the same object wherever it is shown.
//
// The button keeps its properties, the bars that hold it and, for each owner form, the control
// windows that show it there (directly or through drop-down bars); it tells its bars when a
// change affects layout or painting, builds its shortcut and tool-tip texts and matches
// mnemonics and accelerators. Measuring and painting a button belong to the looks of the bar,
// which read the properties below; nothing measured is stored here (a size change is announced
// with eBarChangeSize and the bars lay out again).
//
// Walks over the bars held are taken over a snapshot of strong references and skip a bar that
// has let the button go meanwhile, so a handler run by a notice may remove buttons and bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commandbar/model/model_types.h"
#include "framework/keyed_collection.h"
#include "platform/window/window.h"

namespace framework {
class Control;
}

namespace commandbar {

class cCommandBarControl;
class cCommandBarInt;

class cButtonInt : public std::enable_shared_from_this<cButtonInt> {
 public:
  // Inner margin, drop part of a split button and the room of a sub-menu arrow, in pixels.
  static constexpr std::int32_t kMargin = 4;
  static constexpr std::int32_t kSplitWidth = 11;
  static constexpr std::int32_t kSubMenuArrowWidth = 20;

  // A new button: empty caption, tool tip and tag, no icon (-1), no colour box (-1), style 0,
  // enabled, visible, panel width 16, not in the add-or-remove list.
  explicit cButtonInt(std::u16string key);
  cButtonInt(const cButtonInt&) = delete;
  cButtonInt& operator=(const cButtonInt&) = delete;

  // --- Where the button is shown -----------------------------------------------------------------
  // A bar that holds the button is shown by `control` on the form `owner`. Each bar that holds
  // the button and carries that control window counts once; the first count records the pair
  // and passes it on to the drop-down bar, so every button reachable from a shown bar knows the
  // control that shows it on that form.
  void AttachWindow(win::HWND control, win::HWND owner);
  // One such bar no longer carries the control window; with the last one the pair is forgotten
  // and withdrawn from the drop-down bar. Nothing for a pair that is not recorded. Other
  // controls of the same form keep their entries.
  void DetachWindow(win::HWND control, win::HWND owner);
  // The control window that shows the button on that form: the first one recorded that is still
  // recorded; 0 when none.
  win::HWND ControlWindowFor(win::HWND owner) const;

  // --- Host data ---------------------------------------------------------------------------------
  const std::u16string& Tag() const { return tag_; }
  void SetTag(std::u16string_view tag) { tag_ = std::u16string(tag); }
  std::int32_t ItemData() const { return item_data_; }
  void SetItemData(std::int32_t data) { item_data_ = data; }
  // kNotInAddRemoveList, or kAddRemoveEntryHidden / kAddRemoveEntryShown; setting notifies none.
  std::int32_t AddRemoveState() const { return add_remove_state_; }
  void SetAddRemoveState(std::int32_t state) { add_remove_state_ = state; }

  // --- The bars that hold the button (kept by the bars themselves) -------------------------------
  // Records a bar under its key; a bar already held under that key raises 457.
  void AddBar(const std::shared_ptr<cCommandBarInt>& bar);
  // Forgets the bar held under the bar's key; missing-key error 5 when there is none.
  void RemoveBar(const cCommandBarInt& bar);
  // Has every bar that holds the button remove it (each removal notifies its controls).
  void RemoveFromAllBars();
  bool IsHeldBy(const cCommandBarInt& bar) const;
  // The bars that hold the button, in the order they took it.
  std::vector<std::shared_ptr<cCommandBarInt>> BarsHeld() const;

  // Whether the painters draw the item as reacting to the mouse: never a separator; otherwise
  // visible, enabled and not locked, and a panel only on a vertical bar (orientation 1 or 2)
  // with an icon. Entries of the add-or-remove list always react there.
  bool DrawEnabled(std::int32_t orientation, bool in_add_remove_list) const;

  // --- Properties (a set never compares with the old value, so an equal value notifies too) ------
  const std::u16string& Key() const { return key_; }
  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);  // size notice
  const std::u16string& ToolTip() const { return tool_tip_; }
  void SetToolTip(std::u16string_view tool_tip);  // no notice
  std::int32_t ColorBox() const { return colour_box_; }
  void SetColorBox(std::int32_t colour);  // size notice
  std::int32_t IconIndex() const { return icon_index_; }
  void SetIconIndex(std::int32_t icon);  // size notice
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);  // state notice
  // A locked button is drawn disabled and ignores the mouse; its accelerator still works.
  bool Locked() const { return locked_; }
  void SetLocked(bool locked);  // state notice
  // Left out of drop-down menus while infrequent items are hidden; nothing sets it.
  bool Infrequent() const { return infrequent_; }
  bool Checked() const { return checked_; }
  // Only check and option buttons (styles 4 to 6) take it: stored, then a checked notice (which
  // lets every holding bar apply its option-group rule). Other styles ignore it.
  void SetChecked(bool checked);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);  // size notice
  std::int32_t PanelWidth() const { return panel_width_; }
  void SetPanelWidth(std::int32_t width);  // size notice
  // The host's control shown over a panel button (not kept alive by the button), or null.
  std::shared_ptr<framework::Control> PanelControl() const { return panel_control_.lock(); }
  void SetPanelControl(const std::shared_ptr<framework::Control>& panel);  // size notice
  bool ShowCaptionInToolbar() const { return show_caption_in_toolbar_; }
  void SetShowCaptionInToolbar(bool show);  // size notice
  bool ShowDropDownInToolbar() const { return show_drop_down_in_toolbar_; }
  void SetShowDropDownInToolbar(bool show);  // size notice
  std::int16_t ShortcutKey() const { return shortcut_key_; }
  void SetShortcutKey(std::int16_t key) { shortcut_key_ = key; }
  std::int32_t Style() const { return style_; }
  void SetStyle(std::int32_t style);  // size notice
  std::int32_t ShortcutModifiers() const { return shortcut_modifiers_; }
  void SetShortcutModifiers(std::int32_t modifiers) { shortcut_modifiers_ = modifiers; }
  // The drop-down bar (its sub-menu), or null; not kept alive by the button. Setting a different
  // bar moves the control windows recorded for the button from the old bar to the new one; it
  // notifies nobody.
  std::shared_ptr<cCommandBarInt> Bar() const { return bar_.lock(); }
  void SetBar(const std::shared_ptr<cCommandBarInt>& bar);

  // Passes the change to every bar that holds the button, each once.
  void NotifyBars(EBarChange code);

  // The tool tip, followed by " (", the shortcut text and ")" when asked for and the shortcut
  // text is not empty.
  std::u16string ToolTipText(bool include_shortcut) const;
  // "Ctrl+", "Shift+", "Alt+" as the modifiers say, then the key's name from the keyboard layout
  // in proper case ("Del" for the Delete key); empty without a shortcut key.
  std::u16string ShortcutText() const;

  // Whether x (from the item's left edge) lies on the drop part of a split button of that width.
  bool IsOverSplit(std::int32_t x, std::int32_t width, bool right_to_left) const;

  // The last control has ended: drops the panel control, the drop-down bar and the bars held
  // without telling anyone (the window entries stay).
  void ReleaseAll();

  // Whether the character after the first "&" of the caption is typed with that virtual key in
  // the current keyboard layout (the shift state aside). No enabled or visible test.
  bool MatchesMnemonic(std::int32_t virtual_key) const;

  // The button that takes key + modifiers (modifiers compared exactly): this one, or one found
  // through its drop-down bars. A disabled button answers nothing, and hides its drop-down bars.
  // Unless `skip_owner_check`, the button must be shown on the form `owner`, and when a button
  // is found `out_control` becomes the control that shows this one there (command bar error 2
  // when that control's window is gone). A drop-down bar reached twice is searched once.
  std::shared_ptr<cButtonInt> FindAcceleratorButton(
      win::HWND owner, std::int32_t key, std::int32_t modifiers, bool skip_owner_check,
      std::shared_ptr<cCommandBarControl>& out_control);

 private:
  friend class cCommandBarInt;

  struct ShownIn {
    win::HWND owner;
    win::HWND control;
    int bars;  // holding bars that carry this control window
  };

  std::shared_ptr<cButtonInt> FindAccelerator(win::HWND owner, std::int32_t key,
                                              std::int32_t modifiers, bool skip_owner_check,
                                              std::shared_ptr<cCommandBarControl>& out_control,
                                              std::vector<const cCommandBarInt*>& searched);
  // Tells the bars that the button's size may have changed.
  void InvalidateSize();

  std::u16string key_;
  std::u16string caption_;
  std::u16string tool_tip_;
  std::u16string tag_;
  std::int32_t icon_index_ = -1;
  std::int32_t colour_box_ = -1;
  std::int32_t style_ = eButtonStyleNormal;
  std::int32_t panel_width_ = 16;
  std::int32_t item_data_ = 0;
  std::int32_t add_remove_state_ = kNotInAddRemoveList;
  std::int32_t shortcut_modifiers_ = 0;
  std::int16_t shortcut_key_ = 0;
  bool show_caption_in_toolbar_ = false;
  bool show_drop_down_in_toolbar_ = false;
  bool enabled_ = true;
  bool locked_ = false;
  bool visible_ = true;
  bool infrequent_ = false;
  bool checked_ = false;
  std::weak_ptr<framework::Control> panel_control_;
  std::weak_ptr<cCommandBarInt> bar_;
  framework::KeyedCollection<std::weak_ptr<cCommandBarInt>> bars_held_;
  std::vector<ShownIn> shown_in_;
};

}  // namespace commandbar
