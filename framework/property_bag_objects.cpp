/*
 * Turns a font into a flat byte array and back, and hands pictures over in their own byte form, so
 * that both pass through the bag's ReadBytes and WriteBytes. Font data carries no field tags:
 * FontBytes and FontFromBytes must agree on the order of format byte, name length, name units,
 * size, weight, style flags and charset, numbers lowest byte first. Reader walks the bytes with a
 * single position and raises Invalid property value as soon as a field would run past the end.
 */
#include "framework/property_bag_objects.h"

#include <cmath>
#include <cstdint>

#include "framework/runtime_error.h"

namespace framework {

namespace {

// First byte of each encoded font. FontFromBytes refuses any other value, so a changed layout
// needs a new number here.
constexpr std::uint8_t kFontFormat = 1;

void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
  std::uint32_t U32() {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
    return v;
  }
  std::uint8_t U8() {
    Need(1);
    return bytes_[at_++];
  }
  char16_t Unit() {
    Need(2);
    const auto unit = static_cast<char16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return unit;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  void Need(std::size_t count) const {
    // at_ never exceeds the size, so this difference cannot wrap below zero.
    if (bytes_.size() - at_ < count)
      Raise(kErrInvalidPropertyValue, u"PropertyBag");
  }
  const Bytes& bytes_;
  std::size_t at_ = 0;
};

Bytes FontBytes(const StdFont& font) {
  Bytes out{kFontFormat};
  PutU32(out, static_cast<std::uint32_t>(font.Name().size()));
  for (char16_t unit : font.Name()) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  // The size is kept in ten-thousandths: 8.25 becomes 82500, stored as the hex bytes 44 42 01 00.
  PutU32(out, static_cast<std::uint32_t>(std::lround(font.Size() * 10000.0)));
  PutU32(out, static_cast<std::uint32_t>(font.Weight()));
  out.push_back(static_cast<std::uint8_t>((font.Italic() ? 1 : 0) | (font.Underline() ? 2 : 0) |
                                          (font.Strikethrough() ? 4 : 0)));
  out.push_back(static_cast<std::uint8_t>(font.Charset()));
  return out;
}

std::shared_ptr<StdFont> FontFromBytes(const Bytes& bytes) {
  Reader reader(bytes);
  if (reader.U8() != kFontFormat)
    Raise(kErrInvalidPropertyValue, u"PropertyBag");
  const std::uint32_t length = reader.U32();
  // A name needs two bytes per unit, so a count above the whole array's size is certainly wrong.
  // Smaller wrong counts are caught by Unit while it reads.
  if (length > bytes.size())
    Raise(kErrInvalidPropertyValue, u"PropertyBag");
  std::u16string name;
  for (std::uint32_t i = 0; i < length; ++i)
    name.push_back(reader.Unit());
  const double size = reader.U32() / 10000.0;
  // A stored size of 0 is replaced by 8.25.
  auto font = StdFont::Create(name, size > 0 ? size : 8.25);
  font->SetWeight(static_cast<int>(reader.U32()));
  const std::uint8_t flags = reader.U8();
  font->SetItalic(flags & 1);
  font->SetUnderline(flags & 2);
  font->SetStrikethrough(flags & 4);
  font->SetCharset(reader.U8());
  // Bytes left over mean the data does not have this layout, so the font is refused even though
  // each field could be read.
  if (!reader.AtEnd())
    Raise(kErrInvalidPropertyValue, u"PropertyBag");
  return font;
}

}  // namespace

std::shared_ptr<StdFont> ReadFontProperty(const PropertyBag& bag, std::u16string_view name,
                                          const std::shared_ptr<StdFont>& defaultFont) {
  if (!bag.Contains(name))
    return defaultFont ? defaultFont->Clone() : nullptr;
  return FontFromBytes(bag.ReadBytes(name));
}

void WriteFontProperty(PropertyBag& bag, std::u16string_view name,
                       const std::shared_ptr<StdFont>& font,
                       const std::shared_ptr<StdFont>& defaultFont) {
  if (!font) {
    bag.WriteBytes(name, {}, {});
    return;
  }
  const Bytes value = FontBytes(*font);
  // Fonts are compared in encoded form, so sizes that round to the same ten-thousandth count as
  // equal. Without a default the empty array stands in, which no encoded font matches because each
  // has at least its format byte.
  bag.WriteBytes(name, value, defaultFont ? FontBytes(*defaultFont) : Bytes{});
}

std::shared_ptr<StdPicture> ReadPictureProperty(const PropertyBag& bag, std::u16string_view name,
                                                const std::shared_ptr<StdPicture>& defaultPicture) {
  if (!bag.Contains(name))
    return defaultPicture;
  return LoadPicture(bag.ReadBytes(name));
}

void WritePictureProperty(PropertyBag& bag, std::u16string_view name,
                          const std::shared_ptr<StdPicture>& picture,
                          const std::shared_ptr<StdPicture>& defaultPicture) {
  if (picture == defaultPicture) {
    bag.WriteBytes(name, {}, {});
    return;
  }
  // The one-byte default differs from an empty array, so having no picture where the default is
  // one does not pass for the default.
  bag.WriteBytes(name, picture ? picture->SaveToBytes() : Bytes{}, Bytes{0xFF});
}

}  // namespace framework
