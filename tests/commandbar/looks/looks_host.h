// A stand-in for the command bar control in the looks' tests and benchmarks: a control window
// (a bar on a form, or a top-level popup) with the retained image it paints into, its two image
// lists, its font cache and its layout, driving the looks the way the control does: lay out,
// take the size the layout asks for, paint into the retained image and show it in the window.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commandbar/command_bar_image_list.h"
#include "commandbar/font_cache.h"
#include "commandbar/looks/bar_layout.h"
#include "commandbar/looks/bar_painting.h"
#include "commandbar/looks/menu_drop_shadow.h"
#include "commandbar/model/command_bar_control.h"
#include "commandbar/model/command_bar_int.h"
#include "commandbar/model/registry.h"
#include "framework/forms/control.h"
#include "framework/std_font.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "tests/commandbar/model/host_control.h"
#include "tests/support/controls/memory_canvas.h"

namespace commandbar::testing {

inline constexpr char16_t kLooksTestFont[] = u"Lingvaro Test Font";

// The off-screen copy of a control window that the looks paint into.
class RetainedImage {
 public:
  // A new white image of that size (the old one is dropped).
  void Resize(int width, int height) {
    canvas_ = std::make_unique<test_support::MemoryCanvas>(width, height, win::RGB(255, 255, 255));
  }
  win::HDC dc() const { return canvas_ ? canvas_->dc() : nullptr; }
  int Width() const { return canvas_ ? canvas_->Width() : 0; }
  int Height() const { return canvas_ ? canvas_->Height() : 0; }
  win::COLORREF Pixel(int x, int y) const { return canvas_->Pixel(x, y); }

 private:
  std::unique_ptr<test_support::MemoryCanvas> canvas_;
};

class LooksControl : public cCommandBarControl, public std::enable_shared_from_this<LooksControl> {
 public:
  // A bar control: a child window of `form` at `bounds` (client pixels of the form).
  static std::shared_ptr<LooksControl> StartBar(win::HWND form, const win::RECT& bounds) {
    auto control = std::shared_ptr<LooksControl>(new LooksControl(form));
    control->window_ = win::CreateWindowExW(
        0, kHostWindowClass, u"", win::WS_CHILD | win::WS_VISIBLE, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, form, nullptr, nullptr, nullptr);
    control->Register();
    return control;
  }
  // A popup instance: a hidden top-level window owned by `form`, shown at `at` (screen pixels)
  // by the first layout.
  static std::shared_ptr<LooksControl> StartPopup(win::HWND form, win::POINT at) {
    auto control = std::shared_ptr<LooksControl>(new LooksControl(form));
    control->popup_ = true;
    control->window_ =
        win::CreateWindowExW(win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW, kHostWindowClass, u"",
                             win::WS_POPUP, at.x, at.y, 10, 10, form, nullptr, nullptr, nullptr);
    control->Register();
    return control;
  }

  ~LooksControl() override { End(); }

  void End() {
    if (window_ == nullptr)
      return;
    shadows_ = {};
    if (!bound_.empty() && HasBar(bound_) && BarItem(bound_)->IsAttached(window_))
      BarItem(bound_)->DetachWindow(window_);
    const win::HWND window = window_;
    window_ = nullptr;
    UnregisterControl(window);
    win::DestroyWindow(window);
  }

  // --- Settings a test changes before laying out ---------------------------------------------
  void SetFont(std::u16string_view face, double points) {
    font_ = framework::StdFont::Create(face, points);
  }
  cCommandBarImageList& ToolbarImages() { return toolbar_images_; }
  cCommandBarImageList& MenuImages() { return menu_images_; }
  bool main_menu = false;
  bool right_to_left = false;
  bool add_remove_list = false;
  bool keyboard_mode = false;
  bool enabled = true;
  int orientation = 0;
  int button_position = 0;
  cPopupAnchor anchor;
  int max_menu_width = 0;
  const cAlphaDIBSection* background = nullptr;

  // Binds a bar, then lays out and paints.
  void Bind(std::u16string_view key) {
    in_use_ = true;
    if (!bound_.empty() && HasBar(bound_) && BarItem(bound_)->IsAttached(window_))
      BarItem(bound_)->DetachWindow(window_);
    bound_ = std::u16string(key);
    if (!bound_.empty())
      BarItem(bound_)->AttachWindow(window_, form_);
    add_remove_list = popup_ && bound_ == u"CHEVRON:ADDORREMOVE";
    Layout();
  }

  // Lays out, takes the size the layout asks for and paints.
  void Layout() {
    if (window_ == nullptr)
      return;
    EnsureImage();
    const win::RECT client = Client();
    layout = LayoutBar(Settings(), Bar().get(), client.right, client.bottom);
    win::RECT outer{};
    win::GetWindowRect(window_, &outer);
    const win::SIZE current{outer.right - outer.left, outer.bottom - outer.top};
    if (const auto size = NewControlSize(Settings(), layout, current)) {
      win::SetWindowPos(window_, nullptr, 0, 0, size->cx, size->cy,
                        win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
      EnsureImage();
    }
    Paint();
  }

  void Paint() {
    EnsureImage();
    PaintBar(Settings(), Bar().get(), layout, Client());
    Show();
  }
  void PaintOne(int position) {
    EnsureImage();
    PaintButton(Settings(), Bar().get(), layout, Client(), position);
    Show();
  }
  // Shows a popup (and its drop shadows) where it stands.
  void ShowPopup() {
    win::ShowWindow(window_, win::SW_SHOWNOACTIVATE);
    Show();
    shadows_ = CreatePopupShadows(window_);
  }
  const cPopupShadows& Shadows() const { return shadows_; }

  cBarLooksSettings Settings() {
    cBarLooksSettings s;
    s.hWnd = window_;
    s.OwnerForm = form_;
    s.hdc = image_.dc();
    s.hFont = cache_->hFont(*font_, !popup_ && (orientation == 1 || orientation == 2) ? 2700 : 0,
                            image_.dc());
    s.FontFace = font_->Name();
    s.FontSize = static_cast<int>(font_->Size() + 0.5);
    s.Enabled = enabled;
    s.RightToLeft = right_to_left;
    s.Orientation = popup_ ? 0 : orientation;
    s.ButtonPosition = button_position;
    s.MainMenu = main_menu;
    s.Popup = popup_;
    s.AddRemoveList = add_remove_list;
    s.ToolbarImages = &toolbar_images_;
    s.MenuImages = &menu_images_;
    s.BackgroundImage = background;
    s.KeyboardMode = keyboard_mode;
    s.Anchor = anchor;
    s.MaxMenuWidth = max_menu_width;
    return s;
  }

  std::shared_ptr<cCommandBarInt> Bar() const {
    return bound_.empty() || !HasBar(bound_) ? nullptr : BarItem(bound_);
  }
  win::RECT Client() const {
    win::RECT r{};
    win::GetClientRect(window_, &r);
    return r;
  }
  const RetainedImage& Image() const { return image_; }
  win::COLORREF Pixel(int x, int y) const { return image_.Pixel(x, y); }
  // The rectangle of the button at a 1-based position.
  win::RECT Cell(int position) const {
    const cDisplayButtonInfo& e = layout.DisplayInfo.at(static_cast<std::size_t>(position - 1));
    return {e.Left, e.Top, e.Right, e.Bottom};
  }
  cDisplayButtonInfo& Entry(int position) {
    return layout.DisplayInfo.at(static_cast<std::size_t>(position - 1));
  }

  // Drops the font handles made so far, as a control that has just started has none.
  void ForgetFonts() { cache_ = std::make_unique<cFontCache>(); }

  cBarLayout layout;
  int layouts_from_notices = 0;

  // --- cCommandBarControl --------------------------------------------------------------------
  win::HWND hWnd() const override { return window_; }
  bool IsPopupInstance() const override { return popup_; }
  bool PopupInUse() const override { return in_use_; }
  void SetPopupInUse(bool in_use) override { in_use_ = in_use; }
  void OnBarChanged(cCommandBarInt& bar, EBarChange code,
                    const std::shared_ptr<cButtonInt>&) override {
    if (bar.Key() != bound_)
      return;
    if (code == eBarChangeButtons || code == eBarChangeSize) {
      ++layouts_from_notices;
      Layout();
    } else {
      Paint();
    }
  }
  std::shared_ptr<cCommandBarControl> RequestPopupInstance() override { return nullptr; }
  void RefreshColours() override {
    RefreshImageListTints(&toolbar_images_, &menu_images_, popup_);
    Paint();
  }
  std::u16string BoundBarKey() const override { return bound_; }
  // The panel control's window moves into this control's window, so that it shows over the bar
  // and its position is taken in this control's client pixels.
  void AdoptPanelControl(framework::Control& panel) override {
    if (panel.hWnd() != nullptr)
      win::SetParent(panel.hWnd(), window_);
  }

 private:
  explicit LooksControl(win::HWND form)
      : form_(form), font_(framework::StdFont::Create(kLooksTestFont, 12)) {}

  void Register() {
    RegisterControl(window_, shared_from_this());
    toolbar_images_.SetDisabledColor(ToolbarTextDisabledColor());
    toolbar_images_.SetHighlightColor(ToolbarTextHotColor());
    menu_images_.SetDisabledColor(popup_ ? MenuIconDisabledColor() : ToolbarTextDisabledColor());
  }
  void EnsureImage() {
    const win::RECT client = Client();
    if (image_.dc() == nullptr || image_.Width() != client.right ||
        image_.Height() != client.bottom) {
      image_.Resize(std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
    }
  }
  // The window shows the retained image.
  void Show() {
    win::HDC dc = win::GetDC(window_);
    win::BitBlt(dc, 0, 0, image_.Width(), image_.Height(), image_.dc(), 0, 0, win::SRCCOPY);
    win::ReleaseDC(window_, dc);
  }

  win::HWND form_;
  win::HWND window_ = nullptr;
  bool popup_ = false;
  bool in_use_ = false;
  std::u16string bound_;
  std::shared_ptr<framework::StdFont> font_;
  std::unique_ptr<cFontCache> cache_ = std::make_unique<cFontCache>();
  cCommandBarImageList toolbar_images_;
  cCommandBarImageList menu_images_;
  RetainedImage image_;
  cPopupShadows shadows_;
};

}  // namespace commandbar::testing
