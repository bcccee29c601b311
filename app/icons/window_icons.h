// The program's window icons, from an icon resource (a .ico file with several sizes): each
// window shows the image made for the system's large and small icon sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "framework/std_picture.h"
#include "platform/base/win_types.h"

namespace app {

// The image of an icon file to show at `size` pixels: the one of that size, else the smallest
// larger one, else the largest; none for a file without images. Images are counted from 0.
std::optional<std::size_t> IconImageForSize(std::span<const std::uint8_t> ico, int size);
// A .ico file holding only image `index` of `ico`; empty when the file is damaged.
std::vector<std::uint8_t> SingleImageIcon(std::span<const std::uint8_t> ico, std::size_t index);

// The icon resource `name` at `size` pixels; null when it is missing or damaged.
std::shared_ptr<framework::StdPicture> LoadIconAtSize(std::u16string_view name, int size);

// The icons a window was given; the window uses them until it is destroyed.
struct WindowIcons {
  std::shared_ptr<framework::StdPicture> big;
  std::shared_ptr<framework::StdPicture> small;
};

// Gives the window (and, with `also_owner`, the last window of its owner chain first) the icon
// resource at the system's large icon size as its big icon and at the small size as its small
// icon.
WindowIcons SetIcon(win::HWND window, std::u16string_view name, bool also_owner);

}  // namespace app
