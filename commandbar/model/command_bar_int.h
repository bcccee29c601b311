// One bar of the process-wide command bar model: its key, its title, its buttons in display
// order and the control windows that show it. The registry owns every bar; buttons and controls
// refer to it by weak reference or key, and the bar refers to its buttons by weak reference.
//
// The bar is the hub of change notices: every change to the bar or one of its buttons arrives at
// NotifyChange, which applies the option-group rule and passes the change to each control in use
// whose window the bar carries. A window gets here when a control binds the bar, or when a
// control binds a bar one of whose buttons (directly or further down) drops this bar down; a
// control therefore hears of bars other than its own and compares the bar with the one it shows.
//
// Handlers run by a notice may change the model (remove buttons or bars, end controls): walks
// go over a snapshot of strong references and skip what left the bar meanwhile, so nothing is
// visited twice, skipped while present, or touched after it was freed.
//
// Laying out and painting a bar (measuring each button, placing, drawing) belong to the looks,
// which walk Buttons() and read the buttons' properties.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commandbar/model/model_types.h"
#include "framework/keyed_collection.h"
#include "platform/window/window.h"

namespace commandbar {

class cButtonInt;
class cCommandBarControl;

class cCommandBarInt : public std::enable_shared_from_this<cCommandBarInt> {
 public:
  struct AttachedWindow {
    win::HWND control;
    win::HWND owner;
  };

  explicit cCommandBarInt(std::u16string key);
  ~cCommandBarInt();
  cCommandBarInt(const cCommandBarInt&) = delete;
  cCommandBarInt& operator=(const cCommandBarInt&) = delete;

  // The first button, in display order and down through drop-down bars, whose accelerator is
  // key + modifiers; null when none, and always for the add-or-remove list, whose entries are no
  // commands. Only top-level callers check the owner form (the buttons of this bar are asked
  // with the owner check off); `out_control` is left as it is.
  std::shared_ptr<cButtonInt> FindAcceleratorButton(
      win::HWND owner, std::int32_t key, std::int32_t modifiers,
      std::shared_ptr<cCommandBarControl>& out_control);

  // A control binds the bar: records (control window, owner form) unless the bar already holds
  // that window, and then passes the pair to every button. A second call changes nothing.
  void AttachWindow(win::HWND control, win::HWND owner);
  // The control lets the bar go: unless the bar is also reached through a drop-down button for
  // that window, forgets it and withdraws the pair from every button. A window that the control
  // did not attach raises the missing-key error (5).
  void DetachWindow(win::HWND control);
  // The windows the bar carries, in the order they came.
  std::vector<AttachedWindow> Windows() const;
  bool IsAttached(win::HWND control) const;

  // The option-group rule for a checked notice of an option button, then the change passed to
  // every control in use whose window the bar carries (command bar error 2 for a window without
  // its control; the windows after it then hear nothing).
  void NotifyChange(EBarChange code, const std::shared_ptr<cButtonInt>& button);

  const std::u16string& Key() const { return key_; }
  // Position of the button whose key is exactly `key` (letter case counts); 0 when none.
  std::int32_t IndexOfKey(std::u16string_view key) const;
  const std::u16string& Title() const { return title_; }
  // Stores the title and sends a title notice without a button.
  void SetTitle(std::u16string_view title);

  std::int32_t Count() const { return buttons_.Count(); }
  // The button at a position (subscript error 9 outside 1 to Count) or under a key, letter case
  // ignored (missing-key error 5).
  std::shared_ptr<cButtonInt> Item(std::int32_t position) const;
  std::shared_ptr<cButtonInt> Item(const IndexOrKey& index) const;
  // The buttons in display order.
  std::vector<std::shared_ptr<cButtonInt>> Buttons() const;
  bool Holds(const cButtonInt& button) const;
  // 1-based position of that very button; 0 when the bar does not hold it.
  std::int32_t PositionOf(const cButtonInt& button) const;

  // Appends / inserts a button, shows it in every window of the bar, records the bar in it and
  // sends a buttons notice. Command bar error 5 when the bar already holds a button with that
  // key; error 3 when the reference button is not in the bar. A failed call changes nothing.
  void Add(const std::shared_ptr<cButtonInt>& button);
  void InsertBefore(const std::shared_ptr<cButtonInt>& button,
                    const std::shared_ptr<cButtonInt>& before);
  void InsertAfter(const std::shared_ptr<cButtonInt>& button,
                   const std::shared_ptr<cButtonInt>& after);
  // Withdraws the bar's windows from the button, takes it out and sends a buttons notice;
  // command bar error 3 when the bar does not hold it.
  void Remove(const std::shared_ptr<cButtonInt>& button);
  // Removes every button, then sends one buttons notice.
  void Clear();

  // A click on the item at a position: a check or option button flips Checked; on the
  // add-or-remove list (this bar is it), an entry flips only its entry state (whether its button
  // shows on its bar): hiding a button never changes what the button's own check state means.
  // Chosen on any other bar, a listed button is an ordinary button. Runs before the click is
  // announced. Subscript error 9 outside 1 to Count.
  void ToggleItem(std::int32_t position);

  // The last control has ended: empties the button and window lists without telling anyone.
  void ReleaseAll();

 private:
  friend class cButtonInt;

  struct WindowEntry {
    win::HWND control;
    win::HWND owner;
    bool bound;           // a control bound this bar itself
    int through_buttons;  // drop-down buttons that lead here for this window
  };

  // A button that drops this bar down is shown in a control window / no longer is.
  void AttachThroughButton(win::HWND control, win::HWND owner);
  void DetachThroughButton(win::HWND control);
  void AddWindowEntry(const WindowEntry& entry);
  void RemoveWindowEntry(win::HWND control);
  WindowEntry* FindWindow(win::HWND control);
  const WindowEntry* FindWindow(win::HWND control) const;

  void InsertBeside(const std::shared_ptr<cButtonInt>& button, const cButtonInt& reference,
                    const framework::Placement& where);
  void Insert(const std::shared_ptr<cButtonInt>& button, const framework::Placement& where);
  void ApplyOptionGroupRule(cButtonInt& button);
  void ForwardChange(EBarChange code, const std::shared_ptr<cButtonInt>& button);
  std::shared_ptr<cButtonInt> FindAccelerator(win::HWND owner, std::int32_t key,
                                              std::int32_t modifiers,
                                              std::shared_ptr<cCommandBarControl>& out_control,
                                              std::vector<const cCommandBarInt*>& searched);

  std::u16string key_;
  std::u16string title_;
  framework::KeyedCollection<std::weak_ptr<cButtonInt>> buttons_;
  std::vector<WindowEntry> windows_;
  bool updating_group_ = false;
};

}  // namespace commandbar
