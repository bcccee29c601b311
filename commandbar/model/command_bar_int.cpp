/*
 * Keeps one bar's ordered, keyed list of buttons and the control windows it is attached to, and
 * keeps the two in step: a new window is passed to the buttons held, and a new button is given the
 * windows known. Buttons are held weakly, so an entry may outlive its button. A window entry lives
 * while it is bound directly or counted through buttons, and only its creation and removal reach
 * the buttons. Changes to the title or the list end in NotifyChange.
 */
#include "commandbar/model/command_bar_int.h"

#include <algorithm>
#include <utility>

#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_errors.h"

namespace commandbar {

cCommandBarInt::cCommandBarInt(std::u16string key) : key_(std::move(key)) {}

cCommandBarInt::~cCommandBarInt() {
  // A bar ends once the registry and every walk have let it go; a button that a handler put
  // back into it meanwhile forgets it quietly (there is nobody left to notify).
  for (const auto& weak : buttons_) {
    const auto button = weak.lock();
    if (!button)
      continue;
    for (const WindowEntry& window : windows_)
      button->DetachWindow(window.control, window.owner);
    // Weak pointers to this bar have already expired here, so an expired entry under its key may
    // go, while a live one belongs to another bar with the same key and must stay.
    if (button->bars_held_.Contains(key_) && button->bars_held_.Item(key_).expired())
      button->bars_held_.Remove(key_);
  }
}

// --- Windows -------------------------------------------------------------------------------------

void cCommandBarInt::AttachWindow(win::HWND control, win::HWND owner) {
  // A known window is only marked as bound, since the buttons got it when its entry was made.
  // Binding twice counts once, so a single DetachWindow ends it.
  if (WindowEntry* entry = FindWindow(control)) {
    entry->bound = true;
    return;
  }
  AddWindowEntry({control, owner, true, 0});
}

void cCommandBarInt::DetachWindow(win::HWND control) {
  WindowEntry* entry = FindWindow(control);
  if (entry == nullptr || !entry->bound)
    framework::Raise(framework::kErrInvalidProcedureCall);
  entry->bound = false;
  // For a window bound here and counted twice through buttons, the entry stays with a count of 2,
  // and the second DetachThroughButton removes it.
  if (entry->through_buttons == 0)
    RemoveWindowEntry(control);
}

void cCommandBarInt::AttachThroughButton(win::HWND control, win::HWND owner) {
  if (WindowEntry* entry = FindWindow(control)) {
    ++entry->through_buttons;
    return;
  }
  AddWindowEntry({control, owner, false, 1});
}

void cCommandBarInt::DetachThroughButton(win::HWND control) {
  WindowEntry* entry = FindWindow(control);
  if (entry == nullptr || entry->through_buttons == 0)
    return;
  if (--entry->through_buttons == 0 && !entry->bound)
    RemoveWindowEntry(control);
}

void cCommandBarInt::AddWindowEntry(const WindowEntry& entry) {
  // The entry goes in before the buttons are told, so an attach of the same window that comes back
  // to this bar during the loop finds it and only updates the flag or count.
  windows_.push_back(entry);
  for (const auto& button : Buttons()) {
    if (Holds(*button))
      button->AttachWindow(entry.control, entry.owner);
  }
}

// The window must have an entry, as the search result is used unchecked; both callers have just
// found it. The owner is copied first because erasing invalidates the iterator.
void cCommandBarInt::RemoveWindowEntry(win::HWND control) {
  const auto found = std::ranges::find(windows_, control, &WindowEntry::control);
  const win::HWND owner = found->owner;
  windows_.erase(found);
  for (const auto& button : Buttons()) {
    if (Holds(*button))
      button->DetachWindow(control, owner);
  }
}

cCommandBarInt::WindowEntry* cCommandBarInt::FindWindow(win::HWND control) {
  const auto found = std::ranges::find(windows_, control, &WindowEntry::control);
  return found == windows_.end() ? nullptr : &*found;
}

const cCommandBarInt::WindowEntry* cCommandBarInt::FindWindow(win::HWND control) const {
  const auto found = std::ranges::find(windows_, control, &WindowEntry::control);
  return found == windows_.end() ? nullptr : &*found;
}

std::vector<cCommandBarInt::AttachedWindow> cCommandBarInt::Windows() const {
  std::vector<AttachedWindow> windows;
  windows.reserve(windows_.size());
  for (const WindowEntry& entry : windows_)
    windows.push_back({entry.control, entry.owner});
  return windows;
}

bool cCommandBarInt::IsAttached(win::HWND control) const {
  return FindWindow(control) != nullptr;
}

// --- Buttons -------------------------------------------------------------------------------------

std::int32_t cCommandBarInt::IndexOfKey(std::u16string_view key) const {
  for (std::int32_t position = 1; position <= Count(); ++position) {
    if (buttons_.KeyAt(position) == key)
      return position;
  }
  return 0;
}

void cCommandBarInt::SetTitle(std::u16string_view title) {
  title_ = std::u16string(title);
  NotifyChange(eBarChangeTitle, nullptr);
}

std::shared_ptr<cButtonInt> cCommandBarInt::Item(std::int32_t position) const {
  return buttons_.Item(position).lock();
}

std::shared_ptr<cButtonInt> cCommandBarInt::Item(const IndexOrKey& index) const {
  if (const auto* position = std::get_if<std::int32_t>(&index))
    return Item(*position);
  return buttons_.Item(std::u16string_view(std::get<std::u16string>(index))).lock();
}

// Locks the buttons so that they stay alive while the caller works through them. Ended ones are
// left out, so an index here need not match a position in the bar.
std::vector<std::shared_ptr<cButtonInt>> cCommandBarInt::Buttons() const {
  std::vector<std::shared_ptr<cButtonInt>> buttons;
  buttons.reserve(static_cast<std::size_t>(Count()));
  for (const auto& weak : buttons_) {
    if (auto button = weak.lock())
      buttons.push_back(std::move(button));
  }
  return buttons;
}

// Compares identity as well as key, so another button under the same key does not count. Contains
// comes first because Item raises on a missing key.
bool cCommandBarInt::Holds(const cButtonInt& button) const {
  return buttons_.Contains(button.Key()) && buttons_.Item(button.Key()).lock().get() == &button;
}

std::int32_t cCommandBarInt::PositionOf(const cButtonInt& button) const {
  std::int32_t position = 0;
  for (const auto& weak : buttons_) {
    // Ended buttons are counted too, which keeps the result usable with Item: after one ended
    // button, the next is at 2.
    ++position;
    if (weak.lock().get() == &button)
      return position;
  }
  return 0;
}

void cCommandBarInt::Add(const std::shared_ptr<cButtonInt>& button) {
  if (buttons_.Contains(button->Key()))
    RaiseCommandBarError(eErrKeyAlreadyUsed);
  Insert(button, framework::Placement::End());
}

void cCommandBarInt::InsertBefore(const std::shared_ptr<cButtonInt>& button,
                                  const std::shared_ptr<cButtonInt>& before) {
  InsertBeside(button, *before, framework::Placement::Before(before->Key()));
}

void cCommandBarInt::InsertAfter(const std::shared_ptr<cButtonInt>& button,
                                 const std::shared_ptr<cButtonInt>& after) {
  InsertBeside(button, *after, framework::Placement::After(after->Key()));
}

void cCommandBarInt::InsertBeside(const std::shared_ptr<cButtonInt>& button,
                                  const cButtonInt& reference, const framework::Placement& where) {
  // A button already in the bar cannot be moved this way: even placing it beside itself fails here
  // with the used-key error.
  if (buttons_.Contains(button->Key()))
    RaiseCommandBarError(eErrKeyAlreadyUsed);
  if (!buttons_.Contains(reference.Key()))
    RaiseCommandBarError(eErrItemDoesNotExist);
  Insert(button, where);
}

void cCommandBarInt::Insert(const std::shared_ptr<cButtonInt>& button,
                            const framework::Placement& where) {
  // The list goes first: if it raises, the button has not yet been given the windows or the bar.
  // The windows are walked in a copy, so the loop holds even if windows_ changes meanwhile.
  buttons_.Add(button, button->Key(), where);
  for (const WindowEntry& window : std::vector<WindowEntry>(windows_))
    button->AttachWindow(window.control, window.owner);
  button->AddBar(shared_from_this());
  NotifyChange(eBarChangeButtons, nullptr);
}

void cCommandBarInt::Remove(const std::shared_ptr<cButtonInt>& button) {
  if (!Holds(*button))
    RaiseCommandBarError(eErrItemDoesNotExist);
  for (const WindowEntry& window : std::vector<WindowEntry>(windows_))
    button->DetachWindow(window.control, window.owner);
  // The button leaves the list before it forgets the bar, and the change is announced last, when
  // both sides are up to date.
  buttons_.Remove(button->Key());
  button->RemoveBar(*this);
  NotifyChange(eBarChangeButtons, nullptr);
}

void cCommandBarInt::Clear() {
  for (const auto& button : Buttons()) {
    for (const WindowEntry& window : std::vector<WindowEntry>(windows_))
      button->DetachWindow(window.control, window.owner);
    if (button->IsHeldBy(*this))
      button->RemoveBar(*this);
  }
  buttons_.Clear();
  NotifyChange(eBarChangeButtons, nullptr);
}

void cCommandBarInt::ToggleItem(std::int32_t position) {
  const auto button = Item(position);
  // A button keeps its entry state after the list has listed it; only the list itself treats
  // it as an entry.
  if (key_ == kAddRemoveBarKey && button->AddRemoveState() != kNotInAddRemoveList) {
    button->SetAddRemoveState(button->AddRemoveState() == kAddRemoveEntryShown
                                  ? kAddRemoveEntryHidden
                                  : kAddRemoveEntryShown);
    return;
  }
  if (TakesCheckedState(button->Style()))
    button->SetChecked(!button->Checked());
}

// Drops both lists without telling buttons or controls, so the destructor afterwards finds nothing
// to undo.
void cCommandBarInt::ReleaseAll() {
  buttons_.Clear();
  windows_.clear();
}

// --- Accelerators --------------------------------------------------------------------------------

std::shared_ptr<cButtonInt> cCommandBarInt::FindAcceleratorButton(
    win::HWND owner, std::int32_t key, std::int32_t modifiers,
    std::shared_ptr<cCommandBarControl>& out_control) {
  std::vector<const cCommandBarInt*> searched;
  return FindAccelerator(owner, key, modifiers, out_control, searched);
}

std::shared_ptr<cButtonInt> cCommandBarInt::FindAccelerator(
    win::HWND owner, std::int32_t key, std::int32_t modifiers,
    std::shared_ptr<cCommandBarControl>& out_control,
    std::vector<const cCommandBarInt*>& searched) {
  // The add-or-remove list only shows or hides the buttons it lists: a shortcut reaches them
  // where they stand as commands, never through the list.
  if (key_ == kAddRemoveBarKey || std::ranges::find(searched, this) != searched.end())
    return nullptr;
  // Marked before descending, so a drop-down chain that leads back here ends with null, and a bar
  // reachable by two paths is searched once.
  searched.push_back(this);
  for (const auto& weak : buttons_) {
    const auto button = weak.lock();
    if (!button)
      continue;
    // The search goes depth first: an enabled button whose own shortcut does not match passes the
    // key to its drop-down bar before the next button is asked. Passing true skips the owner
    // check, so these buttons leave out_control as it is.
    if (auto found = button->FindAccelerator(owner, key, modifiers, true, out_control, searched))
      return found;
  }
  return nullptr;
}

}  // namespace commandbar
