/*
 * Draws for a form or control either straight into its window or, with AutoRedraw, into a memory
 * bitmap that is copied to the window on WM_PAINT. Drawing code gets its target from hDC, which
 * picks between the two and gives null while nothing is attached. Attach or AttachOffscreen has to
 * come first and Detach ends it; colours, font and modes set before that are kept and applied when
 * a DC is prepared. The image only grows while it exists, so shrinking a window loses no drawing.
 */
#include "framework/forms/drawing_surface.h"

#include <algorithm>

#include "framework/runtime_error.h"
#include "framework/twips.h"

namespace framework {

std::u16string ScaleUnitsText(ScaleMode mode) {
  return mode == ScaleMode::kPixels ? u"Pixel" : u"Twip";
}

win::COLORREF TranslateColor(win::DWORD oleColor) {
  win::COLORREF result = 0;
  // Accepts system colour indexes as well as plain RGB values. The colour setters call this only
  // to have a bad value raise before they store it.
  if (win::OleTranslateColor(oleColor, nullptr, &result) != win::S_OK)
    Raise(kErrInvalidPropertyValue);
  return result;
}

DrawingSurface::DrawingSurface(std::function<void(const std::u16string&)> changed)
    : changed_(std::move(changed)), font_([this](const std::u16string&) {
        if (window_dc_)
          win::SelectObject(window_dc_->get(), font_.Handle());
        if (image_dc_)
          win::SelectObject(image_dc_.get(), font_.Handle());
        if (changed_)
          changed_(u"Font");
      }) {}

DrawingSurface::~DrawingSurface() {
  Detach();
}

void DrawingSurface::SetBackColor(win::DWORD color) {
  TranslateColor(color);
  // Setting the same colour again returns here, so it does not clear the drawing.
  if (color == back_color_)
    return;
  back_color_ = color;
  // A new back colour clears the drawing, as Cls does.
  Cls();
  if (changed_)
    changed_(u"BackColor");
}

void DrawingSurface::SetForeColor(win::DWORD color) {
  TranslateColor(color);
  if (color == fore_color_)
    return;
  fore_color_ = color;
  if (changed_)
    changed_(u"ForeColor");
}

void DrawingSurface::SetFont(std::shared_ptr<StdFont> font) {
  if (!font)
    Raise(kErrInvalidPropertyValue);
  font_.Set(std::move(font));
}

void DrawingSurface::SetAutoRedraw(bool on) {
  if (on == auto_redraw_)
    return;
  auto_redraw_ = on;
  // Without a window only the flag is recorded, and attaching makes the image later. Switching off
  // discards the image together with what was drawn in it.
  if (!hwnd_)
    return;
  if (on)
    CreateImage();
  else
    DropImage();
}

void DrawingSurface::SetMode(ScaleMode mode) {
  if (mode == scale_mode_)
    return;
  scale_mode_ = mode;
  if (changed_)
    changed_(u"ScaleUnits");
}

double DrawingSurface::ToScale(int pixels) const {
  return scale_mode_ == ScaleMode::kPixels ? pixels : TwipsFromPixels(pixels);
}

int DrawingSurface::ToPixels(double units) const {
  // In the default rounding mode nearbyint takes halves to the even number: 2.5 becomes 2 and 3.5
  // becomes 4.
  return scale_mode_ == ScaleMode::kPixels ? static_cast<int>(std::nearbyint(units))
                                           : PixelsFromTwips(units);
}

void DrawingSurface::Attach(win::HWND hwnd) {
  // Detaching first drops the image and DC made for the previous window, so the new image takes
  // its size from the new one alone.
  Detach();
  hwnd_ = hwnd;
  if (auto_redraw_)
    CreateImage();
}

void DrawingSurface::AttachOffscreen(win::HWND container, win::SIZE size) {
  Detach();
  hwnd_ = container;
  // The size must be stored before CreateImage, which asks ClientArea for it. hwnd_ is the
  // container's window here, and its client size would be the wrong one.
  offscreen_size_ = size;
  if (auto_redraw_)
    CreateImage();
}

void DrawingSurface::Detach() {
  DropImage();
  window_dc_.reset();
  hwnd_ = nullptr;
  offscreen_size_.reset();
}

win::HDC DrawingSurface::hDC() {
  if (!hwnd_)
    return nullptr;
  if (auto_redraw_)
    return image_dc_.get();
  // Without an image an offscreen surface has nowhere of its own to draw, as hwnd_ belongs to the
  // container.
  if (offscreen_size_)
    return nullptr;
  if (!window_dc_ || !window_dc_->get()) {
    // The window DC is prepared once and then kept, so settings made on it last between drawing
    // calls.
    window_dc_.emplace(hwnd_);
    PrepareDC(window_dc_->get());
  }
  return window_dc_->get();
}

void DrawingSurface::FillBack(win::HDC dc, const win::RECT& area) {
  win::FillRect(dc, &area,
                win::OwnedBrush(win::CreateSolidBrush(TranslateColor(back_color_))).get());
}

void DrawingSurface::PrepareDC(win::HDC dc) {
  if (!dc)
    return;
  win::SelectObject(dc, font_.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, TranslateColor(fore_color_));
}

void DrawingSurface::Cls() {
  if (!hwnd_)
    return;
  if (image_dc_) {
    const win::RECT all{0, 0, image_size_.cx, image_size_.cy};
    FillBack(image_dc_.get(), all);
  }
  // Without an image the clearing happens later, when the WM_PAINT this causes fills the
  // background in Paint.
  win::InvalidateRect(hwnd_, nullptr, win::TRUE);
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2,
                          std::optional<win::DWORD> color, bool box, bool fill) {
  const win::HDC dc = hDC();
  if (!dc)
    return;
  const win::COLORREF rgb = TranslateColor(color.value_or(fore_color_));
  const int left = ToPixels(x1), top = ToPixels(y1), right = ToPixels(x2), bottom = ToPixels(y2);
  if (box && fill) {
    // The corners may come in any order, and FillRect leaves out the right and bottom edges, hence
    // the + 1: from 10 to 20 the area is 10 to 21 and covers 11 pixels.
    const win::RECT area{std::min(left, right), std::min(top, bottom), std::max(left, right) + 1,
                         std::max(top, bottom) + 1};
    win::FillRect(dc, &area, win::OwnedBrush(win::CreateSolidBrush(rgb)).get());
  } else {
    const win::OwnedPen pen(win::CreatePen(win::PS_SOLID, 1, rgb));
    // Declared after the pen, so it goes out of scope first; GDI cannot delete a pen that is still
    // selected.
    const win::SelectedObject chosen(dc, pen.get());
    if (box) {
      const win::SelectedObject hollow(dc, win::GetStockObject(win::NULL_BRUSH));
      win::Rectangle(dc, std::min(left, right), std::min(top, bottom), std::max(left, right) + 1,
                     std::max(top, bottom) + 1);
    } else {
      win::MoveToEx(dc, left, top, nullptr);
      win::LineTo(dc, right, bottom);
      win::SetPixelV(dc, right, bottom, rgb);  // lines include their end point
    }
  }
  // Drawing into the image shows only once the window repaints. Nothing needs erasing, since the
  // image is copied over the old content.
  if (image_dc_)
    win::InvalidateRect(hwnd_, nullptr, win::FALSE);
}

void DrawingSurface::Paint(win::HDC dc, const win::RECT& client) {
  if (image_dc_) {
    win::BitBlt(dc, 0, 0, image_size_.cx, image_size_.cy, image_dc_.get(), 0, 0, win::SRCCOPY);
    return;
  }
  FillBack(dc, client);
}

void DrawingSurface::Resized(std::optional<win::SIZE> offscreenSize) {
  if (offscreenSize)
    offscreen_size_ = offscreenSize;
  if (!image_dc_)
    return;
  win::RECT client{};
  ClientArea(&client);
  // An image that still covers the area in both directions is kept, so shrinking and enlarging
  // again brings the drawing back.
  if (client.right <= image_size_.cx && client.bottom <= image_size_.cy)
    return;
  // Grow the image, keeping what was drawn in its top left corner.
  const win::OwnedBitmap oldImage = std::move(image_);
  const win::OwnedDC oldDc = std::move(image_dc_);  // goes before the image selected into it
  // Saved because CreateImage overwrites image_size_, and the copy below must cover only the old
  // area.
  const win::SIZE oldSize = image_size_;
  CreateImage();
  win::BitBlt(image_dc_.get(), 0, 0, oldSize.cx, oldSize.cy, oldDc.get(), 0, 0, win::SRCCOPY);
}

void DrawingSurface::ClientArea(win::RECT* client) const {
  if (offscreen_size_)
    *client = {0, 0, offscreen_size_->cx, offscreen_size_->cy};
  else
    win::GetClientRect(hwnd_, client);
}

void DrawingSurface::CreateImage() {
  win::RECT client{};
  ClientArea(&client);
  // Takes the larger of the client and previous size in each direction: an image of 300 by 200 and
  // a client of 400 by 150 give 400 by 200. The floor of 1 covers an empty client area, as in a
  // minimized window.
  image_size_ = {std::max<win::LONG>(client.right, std::max<win::LONG>(image_size_.cx, 1)),
                 std::max<win::LONG>(client.bottom, std::max<win::LONG>(image_size_.cy, 1))};
  {
    const win::WindowDC screen(nullptr);
    image_dc_.reset(win::CreateCompatibleDC(screen.get()));
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome image.
    image_.reset(win::CreateCompatibleBitmap(screen.get(), image_size_.cx, image_size_.cy));
  }
  win::SelectObject(image_dc_.get(), image_.get());
  const win::RECT all{0, 0, image_size_.cx, image_size_.cy};
  FillBack(image_dc_.get(), all);
  PrepareDC(image_dc_.get());
}

void DrawingSurface::DropImage() {
  if (!image_dc_)
    return;
  image_dc_.reset();  // lets go of the image, which can then be deleted
  image_.reset();
  // Reset so that the next image starts from the window's size and not from this one's.
  image_size_ = {};
}

}  // namespace framework
