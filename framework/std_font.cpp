#include "framework/std_font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/case_fold.h"
#include "framework/runtime_error.h"

namespace framework {

namespace {

// The character height in pixels at 96 pixels per inch, as a font description holds it.
double PixelHeight(double points) {
  return std::nearbyint(points * 96.0 / 72.0);
}

}  // namespace

std::shared_ptr<StdFont> StdFont::Create(std::u16string_view name, double size) {
  auto font = std::make_shared<StdFont>();
  font->name_ = std::u16string(name);
  font->SetSize(size);
  return font;
}

std::shared_ptr<StdFont> StdFont::Clone() const {
  auto copy = std::make_shared<StdFont>();
  copy->name_ = name_;
  copy->size_ = size_;
  copy->weight_ = weight_;
  copy->italic_ = italic_;
  copy->underline_ = underline_;
  copy->strikethrough_ = strikethrough_;
  copy->charset_ = charset_;
  return copy;
}

void StdFont::SetName(std::u16string_view name) {
  if (name == name_)
    return;
  name_ = std::u16string(name);
  Changed(u"Name");
}

void StdFont::SetSize(double points) {
  const double rounded = std::nearbyint(points * 10000.0) / 10000.0;
  if (!(points > 0) || !std::isfinite(points) ||
      !(PixelHeight(rounded) <= std::numeric_limits<win::LONG>::max()))
    Raise(kErrInvalidPropertyValue, u"StdFont");
  if (rounded == size_)
    return;
  size_ = rounded;
  Changed(u"Size");
}

void StdFont::SetBold(bool bold) {
  SetWeight(bold ? 700 : 400);
}

void StdFont::SetWeight(int weight) {
  const int clamped = std::clamp(weight, 0, 1000);
  if (clamped == weight_)
    return;
  const bool wasBold = Bold();
  weight_ = clamped;
  Changed(wasBold != Bold() ? u"Bold" : u"Weight");
}

void StdFont::SetItalic(bool italic) {
  if (italic == italic_)
    return;
  italic_ = italic;
  Changed(u"Italic");
}

void StdFont::SetUnderline(bool underline) {
  if (underline == underline_)
    return;
  underline_ = underline;
  Changed(u"Underline");
}

void StdFont::SetStrikethrough(bool strikethrough) {
  if (strikethrough == strikethrough_)
    return;
  strikethrough_ = strikethrough;
  Changed(u"Strikethrough");
}

void StdFont::SetCharset(int charset) {
  if (charset < 0 || charset > 255)
    Raise(kErrInvalidPropertyValue, u"StdFont");
  if (charset == charset_)
    return;
  charset_ = charset;
  Changed(u"Charset");
}

bool StdFont::SameAs(const StdFont& other) const {
  return EqualsNoCase(name_, other.name_) && size_ == other.size_ && weight_ == other.weight_ &&
         italic_ == other.italic_ && underline_ == other.underline_ &&
         strikethrough_ == other.strikethrough_ && charset_ == other.charset_;
}

win::LOGFONTW StdFont::ToLogFont() const {
  win::LOGFONTW font{};
  font.lfHeight = -static_cast<win::LONG>(PixelHeight(size_));
  font.lfWeight = weight_;
  font.lfItalic = italic_ ? 1 : 0;
  font.lfUnderline = underline_ ? 1 : 0;
  font.lfStrikeOut = strikethrough_ ? 1 : 0;
  font.lfCharSet = static_cast<win::BYTE>(charset_);
  const std::size_t length = std::min<std::size_t>(name_.size(), win::LF_FACESIZE - 1);
  std::copy_n(name_.begin(), length, font.lfFaceName);
  return font;
}

win::HFONT StdFont::Handle() {
  return SharedHandle()->Get();
}

std::shared_ptr<const FontHandle> StdFont::SharedHandle() {
  if (!handle_) {
    const win::LOGFONTW description = ToLogFont();
    win::OwnedFont font(win::CreateFontIndirectW(&description));
    handle_ = std::make_shared<const FontHandle>(std::move(font));
  }
  return handle_;
}

void StdFont::Changed(const std::u16string& property) {
  // Windows that hold the old handle keep it through their holders' references.
  handle_.reset();
  RaiseEvent(FontChanged, property);
}

FontHolder::FontHolder(std::function<void(const std::u16string&)> onChange)
    : on_change_(std::move(onChange)) {}

void FontHolder::Set(std::shared_ptr<StdFont> font) {
  if (font == font_)
    return;
  font_ = std::move(font);
  connection_ = ScopedConnection();
  if (font_) {
    connection_ = font_->FontChanged.Connect([this](const std::u16string& property) {
      const auto previous = Renew();
      if (on_change_)
        on_change_(property);
    });
  }
  const auto previous = Renew();
  if (on_change_)
    on_change_(u"Font");
}

win::HFONT FontHolder::Handle() {
  const auto handle = SharedHandle();
  return handle ? handle->Get() : nullptr;
}

std::shared_ptr<const FontHandle> FontHolder::SharedHandle() {
  if (!handle_ && font_)
    handle_ = font_->SharedHandle();
  return handle_;
}

std::shared_ptr<const FontHandle> FontHolder::Renew() {
  // The caller keeps the old handle until the windows were given the new one, so a window
  // never holds a deleted handle.
  std::shared_ptr<const FontHandle> previous = std::move(handle_);
  handle_ = font_ ? font_->SharedHandle() : nullptr;
  return previous;
}

}  // namespace framework
