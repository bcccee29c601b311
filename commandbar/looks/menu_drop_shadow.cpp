/*
 * Surrounds two edges of a popup with small borderless windows that together look like its shadow.
 * CreatePopupShadows reads the popup's screen rectangle and gives each strip its edge, size and
 * colour before calling Create, because the setters only store values and do not touch an existing
 * window. Create derives the window rectangle, then either hands the window an image built by
 * RenderShadowPixels or stores a plain colour in its user data, which the window procedure reads
 * when it paints. The strip object owns its window until Destroy runs.
 */
#include "commandbar/looks/menu_drop_shadow.h"

#include <cmath>

#include "commandbar/alpha_dib_section.h"
#include "commandbar/command_bar_colours.h"
#include "platform/window/register_class.h"
#include "platform/window/window.h"

namespace commandbar {

namespace {

constexpr char16_t kShadowWindowClass[] = u"CommandBarDropShadow";

// A strip shown without blending paints itself in the colour kept in its user data.
void PaintPlainStrip(win::HWND window) {
  // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
  win::PAINTSTRUCT paint{};
  win::HDC dc = win::BeginPaint(window, &paint);
  if (dc == nullptr)
    return;
  const auto colour =
      static_cast<win::COLORREF>(win::GetWindowLongPtrW(window, win::GWLP_USERDATA));
  win::HBRUSH brush = win::CreateSolidBrush(colour);
  win::RECT client{};
  win::GetClientRect(window, &client);
  win::FillRect(dc, &client, brush);
  win::DeleteObject(brush);
  win::EndPaint(window, &paint);
}

win::LRESULT ShadowProc(win::HWND window, win::UINT message, win::WPARAM wparam,
                        win::LPARAM lparam) {
  switch (message) {
    case win::WM_ERASEBKGND:
      // Claims the background as erased: the paint handler fills the whole client area, so erasing
      // first would only add flicker.
      return 1;
    case win::WM_PAINT:
      PaintPlainStrip(window);
      return 0;
    default:
      return win::DefWindowProcW(window, message, wparam, lparam);
  }
}

// The strip's window never takes the mouse or the focus.
void RegisterShadowClass() {
  win::RegisterClassOnce(kShadowWindowClass, ShadowProc, 0, 0);
}

// Whether the desktop blends layered windows: only then is the strip a see-through shadow.
bool DesktopBlendsWindows() {
  win::BOOL composed = win::FALSE;
  // The call returns 0 on success, so a failed query counts as no blending and leads to the plain
  // strip.
  return win::DwmIsCompositionEnabled(&composed) == 0 && composed;
}

// value * colour / 255, to the nearest whole number with halves to the even neighbour.
std::uint32_t Premultiplied(std::int32_t value, int colour) {
  // The result never exceeds `value`, as per-pixel blending requires. Strength 81 with a blue of
  // 192 gives 60.99, stored as 61.
  return static_cast<std::uint32_t>(std::nearbyint(value * colour / 255.0));
}

// Row 0 is the strip's bottom row and gets 0, so the shadow grows towards the menu. With size and
// height 5, column 2 has fade 2 * 255 / 5 = 102, and row 4 gives 102 * 4 / 5 = 81. In a strip
// narrower than two sizes the left fade wins where both would apply.
std::int32_t BottomStripStrength(std::int32_t x, std::int32_t row, std::int32_t width,
                                 std::int32_t height, std::int32_t size) {
  std::int32_t fade = 255;
  if (x < size) {
    fade = x * 255 / size;
  } else if (x >= width - size) {
    fade = (width - x) * 255 / size;
  }
  return fade * row / height;
}

// Column 0 touches the menu and keeps the full fade; with width 5, column 4 keeps a fifth of it,
// 51 of 255. Rows count upwards, so the last `size` rows are the upper end, where the fade falls
// to 51 in the top row for size 5.
std::int32_t RightStripStrength(std::int32_t x, std::int32_t row, std::int32_t width,
                                std::int32_t height, std::int32_t size) {
  const std::int32_t fade = row >= height - size ? (height - row) * 255 / size : 255;
  return (width - x) * fade / width;
}

}  // namespace

void RenderShadowPixels(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                        bool bottom_strip, std::int32_t size, Colour colour) {
  // Width, height and size are all divisors in the strength formulas, so zero must stop here.
  if (pixels == nullptr || width <= 0 || height <= 0 || size <= 0)
    return;
  const int red = RedOf(colour);
  const int green = GreenOf(colour);
  const int blue = BlueOf(colour);
  for (std::int32_t row = 0; row < height; ++row) {
    // The cast widens the product before it is used as an offset, so it is not computed in 32 bits
    // on a 64-bit build.
    std::uint32_t* line = pixels + static_cast<std::size_t>(row) * width;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t a = bottom_strip ? BottomStripStrength(x, row, width, height, size)
                                          : RightStripStrength(x, row, width, height, size);
      line[x] = static_cast<std::uint32_t>(a) << 24 | Premultiplied(a, red) << 16 |
                Premultiplied(a, green) << 8 | Premultiplied(a, blue);
    }
  }
}

void cMenuDropShadow::Initialise(std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, win::HWND owner) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  owner_ = owner;
}

// For a popup from (100, 200) to (300, 500) and size 5, the right strip is (300, 205, 305, 500)
// and the bottom one (105, 500, 305, 505). The thickness comes from `size_`; of the stored extents
// only the one along the edge is read.
win::RECT cMenuDropShadow::WindowRect() const {
  // The right strip's last `size` rows lie under the bottom strip, which covers the corner.
  if (type_ == eShadowBottom)
    return {x_ + size_, y_, x_ + size_ + width_, y_ + size_};
  return {x_, y_ + size_, x_ + size_, y_ + height_};
}

void cMenuDropShadow::Create() {
  Destroy();
  const win::RECT rect = WindowRect();
  const std::int32_t width = rect.right - rect.left;
  // A right strip loses `size_` rows at its top, so a popup no taller than the shadow size yields
  // no height and no window.
  const std::int32_t height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || size_ <= 0)
    return;
  RegisterShadowClass();
  const bool blended = DesktopBlendsWindows();
  const win::DWORD layered = blended ? win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT : 0;
  // The window is created without WS_VISIBLE, so it stays unseen until its image or colour is in
  // place and SetWindowPos shows it.
  window_ = win::CreateWindowExW(
      win::WS_EX_TOPMOST | win::WS_EX_TOOLWINDOW | win::WS_EX_NOACTIVATE | layered,
      kShadowWindowClass, u"", win::WS_POPUP, rect.left, rect.top, width, height, owner_, nullptr,
      nullptr, nullptr);
  if (window_ == nullptr)
    return;
  if (blended) {
    ShowBlendedImage(width, height);
  } else {
    // Where windows are not blended, a plain strip in the shadow colour.
    win::SetWindowLongPtrW(window_, win::GWLP_USERDATA,
                           static_cast<win::LONG_PTR>(TranslateColor(colour_)));
  }
  win::SetWindowPos(window_, win::HWND_TOPMOST, rect.left, rect.top, width, height,
                    win::SWP_NOACTIVATE | win::SWP_NOOWNERZORDER | win::SWP_SHOWWINDOW);
}

void cMenuDropShadow::ShowBlendedImage(std::int32_t width, std::int32_t height) {
  // The window keeps its own copy of the image: the surface goes when the strip is shown.
  cAlphaDIBSection surface;
  if (!surface.Create(width, height))
    return;
  RenderShadowPixels(reinterpret_cast<std::uint32_t*>(surface.DIBSectionBitsPtr()), width, height,
                     type_ == eShadowBottom, size_, colour_);
  const win::SIZE size{width, height};
  const win::POINT origin{0, 0};
  // The constant alpha scales the pixel alpha: a pixel of strength 255 ends at 96, one of 204 at
  // about 77.
  const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, kShadowWindowAlpha, win::AC_SRC_ALPHA};
  win::UpdateLayeredWindow(window_, nullptr, nullptr, &size, surface.hdc(), &origin, 0, &blend,
                           win::ULW_ALPHA);
}

void cMenuDropShadow::Destroy() {
  if (window_ == nullptr)
    return;
  const win::HWND window = window_;
  // The member is cleared before the call, so anything that runs during the destruction already
  // sees no window.
  window_ = nullptr;
  win::DestroyWindow(window);
}

cPopupShadows CreatePopupShadows(win::HWND popup, std::int32_t shadow_size) {
  cPopupShadows shadows;
  win::RECT r{};
  // On failure both pointers are still null, so callers must test them before use.
  if (!win::GetWindowRect(popup, &r))
    return shadows;
  shadows.Right = std::make_unique<cMenuDropShadow>();
  shadows.Right->SetShadowType(eShadowRight);
  shadows.Right->SetShadowSize(shadow_size);
  shadows.Right->Initialise(r.right, r.top, shadow_size, r.bottom - r.top, popup);
  shadows.Bottom = std::make_unique<cMenuDropShadow>();
  shadows.Bottom->SetShadowType(eShadowBottom);
  shadows.Bottom->SetShadowSize(shadow_size);
  shadows.Bottom->Initialise(r.left, r.bottom, r.right - r.left, shadow_size, popup);
  for (cMenuDropShadow* strip : {shadows.Right.get(), shadows.Bottom.get()}) {
    strip->SetShadowColor(MenuShadowColor());
    strip->Create();
  }
  return shadows;
}

}  // namespace commandbar
