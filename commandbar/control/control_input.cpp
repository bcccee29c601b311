// Mouse input and command dispatch: which item is hot (under the pointer or selected by keys),
// which is pressed, which part of a split button is meant, when an item's sub-bar opens and
// when ButtonDropDown, ButtonClick and RightClick are raised.
//
// Handlers of those events may unload the form that holds the control, or remove the clicked
// button or the bar: after each event the control checks that it still has its window and reads
// its items afresh (a removal lays the bar out again).
#include <vector>

#include "commandbar/control/control_timers.h"
#include "commandbar/control/menu_mode.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "framework/error_guard.h"
#include "framework/forms/form.h"

namespace commandbar {

namespace {

bool SamePoint(const win::POINT& a, const win::POINT& b) {
  return a.x == b.x && a.y == b.y;
}

// A split button keeps separate flags for its main part and its arrow part, so either one makes
// the item hot.
bool IsHot(const cDisplayButtonInfo& entry) {
  return entry.mouseOver || entry.MouseOverSplit;
}

}  // namespace

// Positions count from 1, so position 3 reads index 2, and 0 ("no item") yields null. The pointer
// leads into DisplayInfo: fetch it again after anything that may raise an event, since a new
// layout can leave it dangling.
cDisplayButtonInfo* PelkCommandBar::Entry(std::int32_t position) {
  if (position < 1 || position > static_cast<std::int32_t>(layout_.DisplayInfo.size()))
    return nullptr;
  return &layout_.DisplayInfo[static_cast<std::size_t>(position - 1)];
}

// The position must lie within both the bar and the layout, because the two can differ in length
// until the bar is laid out again. With five buttons but four display entries, position 5 gives
// null.
std::shared_ptr<cButtonInt> PelkCommandBar::ButtonAt(std::int32_t position) const {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar || position < 1 || position > bar->Count() ||
      position > static_cast<std::int32_t>(layout_.DisplayInfo.size()))
    return nullptr;
  return bar->Item(position);
}

// Entries of the add/remove list report no sub-bar even if their button has one, so pressing them
// opens nothing and the release reaches the toggle in ExecuteButton.
std::shared_ptr<cCommandBarInt> PelkCommandBar::SubBarAt(std::int32_t position) const {
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  if (!button || (add_remove_bar_ && button->AddRemoveState() != kNotInAddRemoveList))
    return nullptr;
  return button->Bar();
}

bool PelkCommandBar::ItemReacts(std::int32_t position) const {
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  return button && button->DrawEnabled(popup_ ? 0 : orientation_, add_remove_bar_);
}

// A control without an owner form takes commands. A disabled form, as behind a modal dialog,
// blocks menus and clicks alike.
bool PelkCommandBar::FormTakesCommands() const {
  return owner_form_ == nullptr || win::IsWindowEnabled(owner_form_);
}

// The first match in bar order wins, and an item with its menu open counts even after the pointer
// has left it. The 0 for "none" also serves key navigation: one step down from 0 lands on item 1,
// one step up wraps to the last.
std::int32_t PelkCommandBar::HotPosition() const {
  for (std::size_t i = 0; i < layout_.DisplayInfo.size(); ++i) {
    if (layout_.DisplayInfo[i].mouseOver || layout_.DisplayInfo[i].ShowingMenu)
      return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

win::POINT PelkCommandBar::ReadCursor() {
  win::POINT cursor{};
  win::GetCursorPos(&cursor);
  return cursor;
}

win::POINT PelkCommandBar::StoreCursorInClient() {
  win::POINT client = ReadCursor();
  // Saved before the conversion below, because last_cursor_ holds screen coordinates and is
  // compared with fresh screen positions in TrackMouseMove and LostMouseTick.
  last_cursor_ = client;
  win::ScreenToClient(window_, &client);
  return client;
}

// --- Hot and pressed states ------------------------------------------------------------------

void PelkCommandBar::SetButtonHotState(std::int32_t mouse_button, std::int32_t position,
                                       bool pressed, bool from_keyboard) {
  if (HasEnded())
    return;
  // Opening a sub-menu further down raises events whose handlers may unload the form, so the
  // object has to outlive them until this method returns.
  const auto alive = KeepAlive();
  std::u16string tool_tip;
  bool arm_lost_mouse = false;
  // Holds positions rather than pointers. Painting waits until the flags of all items are settled.
  std::vector<std::int32_t> changed;
  const bool left = mouse_button == framework::kLeftButton;
  const auto count = static_cast<std::int32_t>(layout_.DisplayInfo.size());
  for (std::int32_t i = 1; i <= count && BoundBar(); ++i) {
    cDisplayButtonInfo& entry = *Entry(i);
    // With position 0 no item matches, so this branch cools every hot item; callers pass 0 to
    // clear the highlight.
    if (i != position) {
      if (IsHot(entry)) {
        entry.mouseOver = entry.MouseOverSplit = false;
        changed.push_back(i);
      }
      continue;
    }
    const std::shared_ptr<cButtonInt> button = ButtonAt(i);
    if (!button)
      continue;
    tool_tip = button->ToolTipText(true);
    const bool split = button->Style() == eSplit;
    bool over_split = false;
    if (split) {
      const win::POINT cursor = StoreCursorInClient();
      // The split test works on the offset within the item and the item's width: for an item from
      // 40 to 90 with the cursor at 82, it receives 42 and 50.
      over_split =
          button->IsOverSplit(cursor.x - entry.Left, entry.Right - entry.Left, right_to_left_);
    }
    if (split && over_split) {
      // While the left button is held, a part turns hot only if the press began on it, so dragging
      // from one item to another does not light the second.
      if (!entry.MouseOverSplit)
        entry.MouseOverSplit = left ? entry.MouseDownSplit : true;
      entry.mouseOver = false;
    } else {
      if (!entry.mouseOver)
        entry.mouseOver = left ? entry.MouseDown : true;
      entry.MouseOverSplit = false;
    }
    if (pressed) {
      // The two parts of a split button are never down together: pressing one releases the other.
      // TrackMouseUp relies on this to tell a click on the main part from a press on the arrow.
      if (split && over_split) {
        if (!entry.MouseDownSplit) {
          entry.MouseDownSplit = entry.MouseOverSplit = true;
          entry.MouseDown = entry.mouseOver = false;
        }
      } else if (split) {
        if (!entry.MouseDown) {
          entry.MouseDown = entry.mouseOver = true;
          entry.MouseDownSplit = entry.MouseOverSplit = false;
        }
      } else {
        entry.MouseDown = true;
      }
    } else {
      arm_lost_mouse = true;
    }
    changed.push_back(i);
  }

  if (!changed.empty()) {
    if (main_menu_) {
      PaintBar();
    } else {
      for (const std::int32_t i : changed)
        PaintButton(i);
    }
  }
  std::int32_t newly_hot = 0;
  for (const std::int32_t i : changed) {
    // Looked up again by position and checked for null, so a layout that has become shorter does
    // no harm.
    if (const cDisplayButtonInfo* entry = Entry(i); entry && IsHot(*entry))
      newly_hot = i;
  }
  // Keyboard selection is kept out here, otherwise moving through a menu with the arrows would
  // open each sub-menu passed.
  if (InMenuMode() && newly_hot > 0 && !from_keyboard) {
    HoverOpensSubmenu(newly_hot);
    if (HasEnded())
      return;
    if (popup_)
      SetMenuPopupWindow(window_);
  }
  if (arm_lost_mouse && !from_keyboard)
    win::SetTimer(window_, kLostMouseTimer, kLostMouseInterval, nullptr);
  // The text is still empty when no item was matched, which clears the previous tip.
  UpdateToolTip(tool_tip);
}

void PelkCommandBar::UpdateToolTip(const std::u16string& text) {
  if (text == current_tool_tip_)
    return;
  // The host's tool tip may refuse (a popup that left its form): the text counts as shown.
  framework::SkipOnError([&] { SetToolTipText(text); });
  current_tool_tip_ = text;
}

// --- Mouse -----------------------------------------------------------------------------------

void PelkCommandBar::TrackMouseMove(std::int32_t mouse_button) {
  if (HasEnded())
    return;
  const win::POINT cursor = ReadCursor();
  // Windows can send move messages although the pointer has not moved, for instance when a window
  // appears beneath it. Ignoring them keeps such a message from replacing a selection made by
  // keys; SetPopupAnchor stores the cursor for the same comparison.
  if (SamePoint(cursor, last_cursor_))
    return;
  last_cursor_ = cursor;
  win::POINT client = cursor;
  win::ScreenToClient(window_, &client);
  TrackChevron(mouse_button, false);
  const std::int32_t position = HitTestButton(client.x, client.y);
  // A menu bar in menu mode keeps its open title hot while the pointer travels to the menu.
  if (InMenuMode() && MenuModeSource() == window_ && position == 0)
    return;
  SetButtonHotState(mouse_button, position, false, false);
}

void PelkCommandBar::TrackMouseDown(std::int32_t mouse_button) {
  if (HasEnded())
    return;
  const auto alive = KeepAlive();
  const win::POINT client = StoreCursorInClient();
  if (mouse_button == framework::kLeftButton && HitTestChevron(layout_, client.x, client.y)) {
    TrackChevron(mouse_button, true);
    return;
  }
  const std::int32_t position = HitTestButton(client.x, client.y);
  if (mouse_button != framework::kLeftButton) {
    SetButtonHotState(mouse_button, position, false, false);
    if (mouse_button == framework::kRightButton && !HasEnded()) {
      const std::shared_ptr<cButtonInt> button = ButtonAt(position);
      // A right click beside the items is reported as well, with a null button.
      RaiseEvent(RightClick, button ? std::make_shared<cButton>(window_, button->Key()) : nullptr,
                 client.x, client.y);
    }
    return;
  }
  SetButtonHotState(framework::kLeftButton, position, true, false);
  if (HasEnded() || position == 0)
    return;
  // An enabled item drops its bar down even when it does not react otherwise (locked, or a
  // panel on a horizontal bar).
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  if (!button || !button->Enabled())
    return;
  // The main part of a split button acts on the release.
  if (button->Style() == eSplit && !Entry(position)->MouseOverSplit)
    return;
  PressDropDownButton(position);
}

void PelkCommandBar::TrackMouseUp(std::int32_t mouse_button) {
  if (HasEnded())
    return;
  const auto alive = KeepAlive();
  const win::POINT client = StoreCursorInClient();
  const std::int32_t position = HitTestButton(client.x, client.y);
  if (mouse_button != framework::kLeftButton) {
    // Passing 0 means no left button is held, so the item under the pointer can turn hot without
    // having been pressed.
    SetButtonHotState(0, position, false, false);
    return;
  }
  if (BoundBar()) {
    const cDisplayButtonInfo* entry = Entry(position);
    // A click needs press and release on the same item. Press item 2 and release over item 3: item
    // 3 has no MouseDown, so nothing runs. The arrow of a split button sets only MouseDownSplit
    // and is left out too.
    if (entry && ItemReacts(position) && entry->mouseOver && entry->MouseDown) {
      ExecuteButton(position);
      if (HasEnded())
        return;
    }
    bool released = false;
    // Goes through all items, not just the one under the pointer, since the press may have begun
    // elsewhere. The entries are read afresh because the command may have changed the layout.
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(layout_.DisplayInfo.size()); ++i) {
      cDisplayButtonInfo& item = *Entry(i);
      if (!item.MouseDown && !item.MouseDownSplit)
        continue;
      item.MouseDown = item.MouseDownSplit = false;
      released = true;
      if (!main_menu_)
        PaintButton(i);
    }
    if (released && main_menu_)
      PaintBar();
  }
  if (layout_.Chevron.MouseDown) {
    layout_.Chevron.MouseDown = false;
    PaintChevron();
  }
  SetButtonHotState(0, position, false, false);
  if (position > 0 && !HasEnded())
    PaintItem(position);
}

// The chevron cell: hot under the pointer; a left press shows the chevron menu beside it.
void PelkCommandBar::TrackChevron(std::int32_t mouse_button, bool press) {
  cChevronInfo& chevron = layout_.Chevron;
  if (!chevron.Shown)
    return;
  win::POINT client = ReadCursor();
  win::ScreenToClient(window_, &client);
  const bool over = HitTestChevron(layout_, client.x, client.y);
  if (!press) {
    if (over != chevron.MouseOver) {
      chevron.MouseOver = over;
      PaintChevron();
      if (over)
        win::SetTimer(window_, kLostMouseTimer, kLostMouseInterval, nullptr);
    }
    return;
  }
  if (!over || mouse_button != framework::kLeftButton)
    return;
  chevron.MouseDown = true;
  PaintChevron();
  // The menu opens to the right of the chevron on a vertical bar and below it otherwise. For a
  // cell from (200, 0) to (212, 24) that is (212, 0) or (200, 24) before conversion to the screen.
  const bool vertical = orientation_ == 1 || orientation_ == 2;
  std::int32_t x = vertical ? chevron.Rect.right : chevron.Rect.left;
  std::int32_t y = vertical ? chevron.Rect.top : chevron.Rect.bottom;
  ClientCoordinatesToScreen(x, y);
  ShowChevronMenu(x, y);
}

void PelkCommandBar::LostMouseTick() {
  if (HasEnded())
    return;
  const win::POINT cursor = ReadCursor();
  win::RECT outer{};
  win::GetWindowRect(window_, &outer);
  // The timer keeps running while the pointer is inside the window or at rest; a resting pointer
  // outside must not wipe out a selection.
  if (!enabled_ || SamePoint(cursor, last_cursor_) || win::PtInRect(&outer, cursor))
    return;
  last_cursor_ = cursor;
  if (layout_.Chevron.MouseOver) {
    layout_.Chevron.MouseOver = false;
    PaintChevron();
  }
  if (InMenuMode() && MenuModeSource() == window_) {
    // An item whose menu is open keeps its highlight.
    bool stray_hot = false;
    for (const cDisplayButtonInfo& entry : layout_.DisplayInfo)
      stray_hot = stray_hot || (IsHot(entry) && !entry.ShowingMenu);
    if (stray_hot)
      SetButtonHotState(0, 0, false, false);
  } else {
    SetButtonHotState(0, 0, false, false);
  }
  // The work is done once the pointer has left; the next hover starts the timer again.
  if (!HasEnded())
    win::KillTimer(window_, kLostMouseTimer);
}

void PelkCommandBar::HoverOpensSubmenu(std::int32_t position) {
  const cDisplayButtonInfo* entry = Entry(position);
  if (!entry || entry->ShowingMenu || !ItemReacts(position))
    return;
  // In a popup the opening is delayed: MenuPopupTick acts on the stored position. Setting the same
  // timer again restarts it, so crossing several items quickly leaves just the last one to open.
  if (popup_) {
    menu_popup_tag_ = position;
    win::SetTimer(window_, kMenuPopupTimer, kMenuPopupInterval, nullptr);
    return;
  }
  CloseMenus(true);
  if (!HasEnded())
    ShowButtonMenu(position, false);
}

void PelkCommandBar::PressDropDownButton(std::int32_t position) {
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  if (!button || !SubBarAt(position) || !FormTakesCommands())
    return;
  bool cancel = false;
  RaiseEvent(ButtonDropDown, std::make_shared<cButton>(window_, button->Key()), cancel);
  // The handler may have removed or moved the button. Requiring the same object at this position
  // prevents opening the menu of a neighbour that slid into its place.
  if (!cancel && !HasEnded() && ButtonAt(position) == button)
    ShowButtonMenu(position, false);
}

void PelkCommandBar::ShowButtonMenu(std::int32_t position, bool select_first) {
  // The item's position decides the placement; the two zeros stand for a point that matters only
  // when the position is 0.
  if (const std::shared_ptr<cCommandBarInt> sub_bar = SubBarAt(position))
    ShowMenuPopup(sub_bar, position, 0, 0, select_first, false);
}

// --- Choosing --------------------------------------------------------------------------------

void PelkCommandBar::ExecuteButton(std::int32_t position) {
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  const std::shared_ptr<cButtonInt> button = ButtonAt(position);
  if (!bar || !button || HasEnded() || !FormTakesCommands())
    return;
  const auto alive = KeepAlive();
  // Menu mode ends before the command runs, so ButtonClick handlers start with the menus closed.
  // Items with a sub-bar and add/remove entries keep it going.
  if (InMenuMode() && !SubBarAt(position)) {
    const bool list_entry = add_remove_bar_ && button->AddRemoveState() != kNotInAddRemoveList;
    if (!list_entry)
      SetMenuMode(false, nullptr);
  }
  // Closing the menus raised AfterShowMenu: its handlers may have ended this control or taken
  // the button out of the bar.
  if (HasEnded() || !bar->Holds(*button))
    return;
  // Searched again by object, as handlers may have shifted the button since the caller determined
  // its position.
  const std::int32_t now_at = bar->PositionOf(*button);
  const bool list_entry = add_remove_bar_ && button->AddRemoveState() != kNotInAddRemoveList;
  // Comes before AddRemoveState is read for the list entry and before ButtonClick is raised, so
  // both follow the toggle.
  bar->ToggleItem(now_at);
  if (list_entry) {
    // The entry shows or hides its button on the bar it stands for and the list stays open;
    // the button's own command does not run.
    button->SetVisible(button->AddRemoveState() == kAddRemoveEntryShown);
    PaintButton(bar->PositionOf(*button));
    return;
  }
  const cDisplayButtonInfo* entry = Entry(bar->PositionOf(*button));
  if (entry && entry->ShowingMenu)
    return;
  RaiseButtonClick(*button);
}

void PelkCommandBar::RaiseButtonClick(const cButtonInt& button) {
  // Checked once more because handlers that ran since ExecuteButton began may have ended the
  // control or disabled the form.
  if (HasEnded() || !FormTakesCommands())
    return;
  RaiseEvent(ButtonClick, std::make_shared<cButton>(window_, button.Key()));
}

}  // namespace commandbar
