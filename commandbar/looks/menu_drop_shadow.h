// One strip of a popup menu's drop shadow in a small window of its own: a topmost tool window
// that never takes the activation, beside the popup's right or bottom edge and shifted by the
// shadow size, so the shadow seems to fall down and to the right. Where the desktop blends
// windows (DwmIsCompositionEnabled) the strip is a layered window with per-pixel alpha over what
// lies behind it; elsewhere it is a plain strip in the shadow colour.
#pragma once

#include <cstdint>
#include <memory>

#include "commandbar/colour_functions.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace commandbar {

enum EShadowType : std::int32_t { eShadowRight = 0, eShadowBottom = 1 };

inline constexpr std::int32_t kDefaultShadowSize = 5;
// Constant alpha the strip's window adds to its per-pixel alpha.
inline constexpr int kShadowWindowAlpha = 96;

class cMenuDropShadow {
 public:
  cMenuDropShadow() = default;
  ~cMenuDropShadow() { Destroy(); }
  cMenuDropShadow(const cMenuDropShadow&) = delete;
  cMenuDropShadow& operator=(const cMenuDropShadow&) = delete;

  // The edge that casts the shadow (screen pixels) and the popup window that owns the strip.
  void Initialise(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  win::HWND owner);
  std::int32_t ShadowSize() const { return size_; }
  void SetShadowSize(std::int32_t size) { size_ = size; }
  Colour ShadowColor() const { return colour_; }
  void SetShadowColor(Colour colour) { colour_ = colour; }
  std::int32_t ShadowType() const { return type_; }
  void SetShadowType(std::int32_t type) { type_ = type; }
  win::HWND hWnd() const { return window_; }

  // Destroys any earlier strip, then makes and shows a new one without activating it. When the
  // window cannot be made, hWnd stays 0.
  void Create();
  // Destroys the window and frees its image; harmless when there is none.
  void Destroy();

  // The strip's window rectangle for the current settings (screen pixels).
  win::RECT WindowRect() const;

 private:
  void ShowBlendedImage(std::int32_t width, std::int32_t height);

  std::int32_t type_ = eShadowRight;
  std::int32_t size_ = kDefaultShadowSize;
  Colour colour_ = static_cast<Colour>(win::RGB(0, 0, 192));
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  win::HWND owner_ = nullptr;
  win::HWND window_ = nullptr;
};

// The two strips of a shown popup (right strip first, the bottom one above it), each in
// MenuShadowColor; destroyed with the object.
struct cPopupShadows {
  std::unique_ptr<cMenuDropShadow> Right;
  std::unique_ptr<cMenuDropShadow> Bottom;
};
// Makes and shows both strips for the popup's current window rectangle.
cPopupShadows CreatePopupShadows(win::HWND popup, std::int32_t shadow_size = kDefaultShadowSize);

// The strip's image: width x height premultiplied pixels (blue, green, red, alpha), rows stored
// from the strip's bottom row upwards; strongest next to the menu, fading over `size` pixels
// towards the far edge and both ends.
void RenderShadowPixels(std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                        bool bottom_strip, std::int32_t size, Colour colour);

}  // namespace commandbar
