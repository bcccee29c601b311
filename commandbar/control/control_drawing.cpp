// Laying the bound bar out and painting it: the control fills the looks' settings from itself,
// keeps the layout, takes the size the layout asks for and paints into its persistent image,
// which its window shows.
#include <algorithm>
#include <cmath>

#include "commandbar/command_bar_image_list.h"
#include "commandbar/control/menu_mode.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/font_cache.h"
#include "commandbar/looks/bar_painting.h"
#include "commandbar/model/button_int.h"
#include "commandbar/model/command_bar_int.h"
#include "framework/basic_numbers.h"
#include "framework/error_guard.h"
#include "framework/screen.h"

namespace commandbar {

namespace {

constexpr std::int32_t kTextTurnedDown = 2700;

}  // namespace

// Without a window all four edges are 0.
win::RECT PelkCommandBar::ClientRect() const {
  win::RECT client{};
  if (window_ != nullptr)
    win::GetClientRect(window_, &client);
  return client;
}

win::HFONT PelkCommandBar::GetFontHandle() {
  if (!font_cache_)
    font_cache_ = std::make_unique<cFontCache>();
  // A popup's text is never turned, whatever the orientation says.
  const bool vertical = !popup_ && (orientation_ == 1 || orientation_ == 2);
  return font_cache_->hFont(*font_, vertical ? kTextTurnedDown : 0, hDC());
}

// Built afresh for each layout or paint, so it reflects the current properties. The image lists
// and background go in as plain pointers that the control still owns, so the settings should not
// outlive the call they are made for.
cBarLooksSettings PelkCommandBar::LooksSettings() {
  cBarLooksSettings settings;
  settings.hWnd = window_;
  // Before the form's window is being watched, the owner is searched for instead.
  settings.OwnerForm = owner_form_ != nullptr ? owner_form_ : FindTopLevelParent();
  settings.hdc = hDC();
  settings.hFont = settings.hdc != nullptr ? GetFontHandle() : nullptr;
  settings.FontFace = font_->Name();
  settings.FontSize = static_cast<std::int32_t>(framework::RoundHalfEven(font_->Size()));
  settings.Enabled = enabled_;
  settings.RightToLeft = right_to_left_;
  settings.Orientation = orientation_;
  settings.ButtonPosition = button_text_position_;
  settings.MainMenu = main_menu_;
  settings.Popup = popup_;
  settings.AddRemoveList = add_remove_bar_;
  settings.ToolbarImages = toolbar_images_.get();
  settings.MenuImages = menu_images_.get();
  settings.BackgroundImage = background_.get();
  settings.KeyboardMode = KeyboardMode();
  settings.Anchor = anchor_;
  settings.MaxMenuWidth = popup_ ? popup_width_limit_ : 0;
  return settings;
}

void PelkCommandBar::LayoutBar() {
  // Cleared before the early returns, so that no cells of a former bar remain for hit testing or
  // painting.
  layout_ = cBarLayout{};
  if (HasEnded() || hDC() == nullptr)
    return;
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  if (!bar) {
    PaintBar();  // the background alone
    return;
  }
  const win::RECT client = ClientRect();
  // The qualification is needed: inside the class the plain name would find the member function,
  // not the free one.
  layout_ = commandbar::LayoutBar(LooksSettings(), bar.get(), client.right, client.bottom);
  // The size is settled before painting, because PaintBar reads the client rectangle anew.
  TakeLayoutSize();
  PaintBar();
}

void PelkCommandBar::TakeLayoutSize() {
  win::RECT outer{};
  win::GetWindowRect(window_, &outer);
  const win::SIZE current{outer.right - outer.left, outer.bottom - outer.top};
  // An empty result means that the present size already suits the layout.
  const std::optional<win::SIZE> size = NewControlSize(LooksSettings(), layout_, current);
  if (!size)
    return;
  // A size the host's container refuses leaves the control as it was.
  framework::SkipOnError([&] {
    if (popup_) {
      // A popup is sized directly in pixels and its surface is told. A bar on a form goes through
      // its Width or Height property in twips instead, where 100 pixels at 96 dpi are 1500.
      win::SetWindowPos(window_, nullptr, 0, 0, size->cx, size->cy,
                        win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
      // The drawing surface has to follow the window before PaintBar draws at the new size.
      Surface().Resized();
    } else if (size->cx != current.cx) {
      SetWidth(framework::PixelsToTwips(size->cx));
    } else {
      // Reached only when the width already matches, so one call changes one dimension.
      SetHeight(framework::PixelsToTwips(size->cy));
    }
  });
}

// Paints from the stored layout without measuring again, so changes that move or resize cells have
// to go through LayoutBar. Without a bound bar a null pointer is passed and the background alone
// is painted.
void PelkCommandBar::PaintBar() {
  if (!redraw_ || HasEnded() || hDC() == nullptr)
    return;
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  commandbar::PaintBar(LooksSettings(), bar.get(), layout_, ClientRect());
  PaintWindowlessPanels(bar.get());
  Refresh();
}

// A panel control without a window of its own (a label) cannot be moved into the bar: the bar
// paints it over its cell, centred across the bar as a windowed panel is placed.
void PelkCommandBar::PaintWindowlessPanels(const cCommandBarInt* bar) {
  if (bar == nullptr || popup_)
    return;
  const auto& buttons = bar->Buttons();
  const double ty = framework::Screen::TwipsPerPixelY();
  // Bounded by both lists, since the buttons may have changed since the layout was made.
  for (std::size_t i = 0; i < buttons.size() && i < layout_.DisplayInfo.size(); ++i) {
    const auto panel = buttons[i]->PanelControl();
    const cDisplayButtonInfo& cell = layout_.DisplayInfo[i];
    if (!panel || panel->hWnd() != nullptr || !panel->Visible() || cell.Hidden ||
        cell.Right <= cell.Left)
      continue;
    const int height = static_cast<int>(std::lround(panel->Height() / ty));
    // At 15 twips per pixel a label 285 twips high is 19 pixels; in a cell from 2 to 27 it starts
    // at 2 + (25 - 19) / 2 = 5.
    const int top = cell.Top + (cell.Bottom - cell.Top - height) / 2;
    win::POINT previous{};
    // The panel paints from its own origin, so the DC's origin is moved to the cell. It is put
    // back afterwards, or the next panel's offset would add to this one.
    win::OffsetViewportOrgEx(hDC(), cell.Left + 1, top, &previous);
    panel->PaintWindowless(hDC());
    win::SetViewportOrgEx(hDC(), previous.x, previous.y, nullptr);
  }
}

// Relies on the cells of the last layout, so it suits changes that leave every button's size
// alone, such as a check mark.
void PelkCommandBar::PaintButton(std::int32_t position) {
  if (!redraw_ || HasEnded() || hDC() == nullptr)
    return;
  const std::shared_ptr<cCommandBarInt> bar = BoundBar();
  commandbar::PaintButton(LooksSettings(), bar.get(), layout_, ClientRect(), position);
  Refresh();
}

// One item after its state changed: a main menu bar is repainted whole.
void PelkCommandBar::PaintItem(std::int32_t position) {
  if (main_menu_)
    PaintBar();
  else
    PaintButton(position);
}

void PelkCommandBar::PaintChevron() {
  if (!redraw_ || HasEnded() || hDC() == nullptr || !layout_.Chevron.Shown)
    return;
  commandbar::PaintChevron(LooksSettings(), layout_, ClientRect());
  Refresh();
}

void PelkCommandBar::OnBarChanged(cCommandBarInt& bar, EBarChange code,
                                  const std::shared_ptr<cButtonInt>& button) {
  // Changes to bars other than the bound one are ignored.
  if (bar.Key() != bar_key_ || HasEnded())
    return;
  // Held until the return, because a new layout can resize the control and so reach the host's
  // code.
  const auto alive = KeepAlive();
  if (code == eBarChangeButtons || code == eBarChangeSize) {
    // The layout repaints the whole control.
    LayoutBar();
    // The shadows were made for the popup's former size, so they are built again after the layout.
    if (popup_ && shadows_.Right)
      CreatePopupShadows();
    return;
  }
  const bool one_button =
      code == eBarChangeChecked || (code == eBarChangeState && button != nullptr);
  // A main menu bar, or a change that names no button, falls through to the full repaint below.
  if (one_button && button && !main_menu_) {
    const std::int32_t position = bar.IndexOfKey(button->Key());
    // Position 0 means the bar no longer holds the button; the whole bar is painted then.
    if (position > 0) {
      PaintButton(position);
      return;
    }
  }
  PaintBar();
}

void PelkCommandBar::RefreshColours() {
  // The tints come first because painting draws the cached images. Colours do not affect sizes, so
  // no new layout is needed.
  RefreshImageListTints(toolbar_images_.get(), menu_images_.get(), popup_);
  PaintBar();
}

// Tests against the cells of the last layout; 0 means no button, as it does when no bar is bound.
std::int32_t PelkCommandBar::HitTestButton(std::int32_t x, std::int32_t y) const {
  if (BoundBar() == nullptr)
    return 0;
  return commandbar::HitTestButton(layout_.DisplayInfo, x, y);
}

}  // namespace commandbar
