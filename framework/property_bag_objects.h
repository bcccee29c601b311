// Fonts and pictures in property bags. A font is stored as its description and read back as a
// new font object; a picture as the image file it came from. Writing with a default skips a
// value equal to it (a font with the same description, the same picture object or both none).
#pragma once

#include <memory>
#include <string_view>

#include "framework/property_bag.h"
#include "framework/std_font.h"
#include "framework/std_picture.h"

namespace framework {

// The stored font, or a copy of `defaultFont` (null stays null) when the name is absent.
std::shared_ptr<StdFont> ReadFontProperty(const PropertyBag& bag, std::u16string_view name,
                                          const std::shared_ptr<StdFont>& defaultFont);
// A null default writes the font in any case.
void WriteFontProperty(PropertyBag& bag, std::u16string_view name,
                       const std::shared_ptr<StdFont>& font,
                       const std::shared_ptr<StdFont>& defaultFont = nullptr);

// The stored picture, or `defaultPicture` when the name is absent.
std::shared_ptr<StdPicture> ReadPictureProperty(const PropertyBag& bag, std::u16string_view name,
                                                const std::shared_ptr<StdPicture>& defaultPicture);
void WritePictureProperty(PropertyBag& bag, std::u16string_view name,
                          const std::shared_ptr<StdPicture>& picture,
                          const std::shared_ptr<StdPicture>& defaultPicture = nullptr);

}  // namespace framework
