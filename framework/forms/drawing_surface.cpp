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
  if (win::OleTranslateColor(oleColor, nullptr, &result) != win::S_OK)
    Raise(kErrInvalidPropertyValue);
  return result;
}

DrawingSurface::DrawingSurface(std::function<void(const std::u16string&)> changed)
    : changed_(std::move(changed)), font_([this](const std::u16string&) {
        if (window_dc_)
          win::SelectObject(window_dc_, font_.Handle());
        if (image_dc_)
          win::SelectObject(image_dc_, font_.Handle());
        if (changed_)
          changed_(u"Font");
      }) {}

DrawingSurface::~DrawingSurface() {
  Detach();
}

void DrawingSurface::SetBackColor(win::DWORD color) {
  TranslateColor(color);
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
  return scale_mode_ == ScaleMode::kPixels ? static_cast<int>(std::nearbyint(units))
                                           : PixelsFromTwips(units);
}

void DrawingSurface::Attach(win::HWND hwnd) {
  Detach();
  hwnd_ = hwnd;
  if (auto_redraw_)
    CreateImage();
}

void DrawingSurface::AttachOffscreen(win::HWND container, win::SIZE size) {
  Detach();
  hwnd_ = container;
  offscreen_size_ = size;
  if (auto_redraw_)
    CreateImage();
}

void DrawingSurface::Detach() {
  DropImage();
  if (window_dc_)
    win::ReleaseDC(hwnd_, window_dc_);
  window_dc_ = nullptr;
  hwnd_ = nullptr;
  offscreen_size_.reset();
}

win::HDC DrawingSurface::hDC() {
  if (!hwnd_)
    return nullptr;
  if (auto_redraw_)
    return image_dc_;
  if (offscreen_size_)
    return nullptr;
  if (!window_dc_) {
    window_dc_ = win::GetDC(hwnd_);
    PrepareDC(window_dc_);
  }
  return window_dc_;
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
    const win::HBRUSH brush = win::CreateSolidBrush(TranslateColor(back_color_));
    win::FillRect(image_dc_, &all, brush);
    win::DeleteObject(brush);
  }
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
    const win::RECT area{std::min(left, right), std::min(top, bottom), std::max(left, right) + 1,
                         std::max(top, bottom) + 1};
    const win::HBRUSH brush = win::CreateSolidBrush(rgb);
    win::FillRect(dc, &area, brush);
    win::DeleteObject(brush);
  } else {
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, rgb);
    const win::HGDIOBJ previous = win::SelectObject(dc, pen);
    if (box) {
      const win::HGDIOBJ brush = win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
      win::Rectangle(dc, std::min(left, right), std::min(top, bottom), std::max(left, right) + 1,
                     std::max(top, bottom) + 1);
      win::SelectObject(dc, brush);
    } else {
      win::MoveToEx(dc, left, top, nullptr);
      win::LineTo(dc, right, bottom);
      win::SetPixelV(dc, right, bottom, rgb);  // lines include their end point
    }
    win::SelectObject(dc, previous);
    win::DeleteObject(pen);
  }
  if (image_dc_)
    win::InvalidateRect(hwnd_, nullptr, win::FALSE);
}

void DrawingSurface::Paint(win::HDC dc, const win::RECT& client) {
  if (image_dc_) {
    win::BitBlt(dc, 0, 0, image_size_.cx, image_size_.cy, image_dc_, 0, 0, win::SRCCOPY);
    return;
  }
  const win::HBRUSH brush = win::CreateSolidBrush(TranslateColor(back_color_));
  win::FillRect(dc, &client, brush);
  win::DeleteObject(brush);
}

void DrawingSurface::Resized(std::optional<win::SIZE> offscreenSize) {
  if (offscreenSize)
    offscreen_size_ = offscreenSize;
  if (!image_dc_)
    return;
  win::RECT client{};
  ClientArea(&client);
  if (client.right <= image_size_.cx && client.bottom <= image_size_.cy)
    return;
  // Grow the image, keeping what was drawn in its top left corner.
  const win::HDC oldDc = image_dc_;
  const win::HBITMAP oldImage = image_;
  const win::HGDIOBJ oldPrevious = image_previous_;
  const win::SIZE oldSize = image_size_;
  image_dc_ = nullptr;
  image_ = nullptr;
  CreateImage();
  win::BitBlt(image_dc_, 0, 0, oldSize.cx, oldSize.cy, oldDc, 0, 0, win::SRCCOPY);
  win::SelectObject(oldDc, oldPrevious);
  win::DeleteObject(oldImage);
  win::DeleteDC(oldDc);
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
  image_size_ = {std::max<win::LONG>(client.right, std::max<win::LONG>(image_size_.cx, 1)),
                 std::max<win::LONG>(client.bottom, std::max<win::LONG>(image_size_.cy, 1))};
  const win::HDC screen = win::GetDC(nullptr);
  image_dc_ = win::CreateCompatibleDC(screen);
  image_ = win::CreateCompatibleBitmap(screen, image_size_.cx, image_size_.cy);
  win::ReleaseDC(nullptr, screen);
  image_previous_ = win::SelectObject(image_dc_, image_);
  const win::RECT all{0, 0, image_size_.cx, image_size_.cy};
  const win::HBRUSH brush = win::CreateSolidBrush(TranslateColor(back_color_));
  win::FillRect(image_dc_, &all, brush);
  win::DeleteObject(brush);
  PrepareDC(image_dc_);
}

void DrawingSurface::DropImage() {
  if (!image_dc_)
    return;
  win::SelectObject(image_dc_, image_previous_);
  win::DeleteObject(image_);
  win::DeleteDC(image_dc_);
  image_dc_ = nullptr;
  image_ = nullptr;
  image_size_ = {};
}

}  // namespace framework
