// Font objects: a font description shared by reference between the objects that use it. Every
// change of a property raises FontChanged with the property's name, so each holder (a form, a
// control) can rebuild what it draws with.
//
// The font handle made from the description is shared too: a holder that gives the handle to a
// window keeps the FontHandle it came from, so the handle stays valid for as long as that window
// may use it, even after the description changed and the font made a new handle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/event.h"
#include "framework/object.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"

namespace framework {

// Owns one font handle; deleted with the last reference.
class FontHandle {
 public:
  explicit FontHandle(win::OwnedFont handle) : handle_(std::move(handle)) {}
  win::HFONT Get() const { return handle_.get(); }

 private:
  win::OwnedFont handle_;
};

class StdFont : public Object {
 public:
  static std::shared_ptr<StdFont> Create(std::u16string_view name = u"MS Sans Serif",
                                         double size = 8.25);
  // A font object with the same description (no handlers, its own handle).
  std::shared_ptr<StdFont> Clone() const;

  std::u16string TypeName() const override { return u"StdFont"; }

  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string_view name);
  // Points; fractions are kept to four decimals. A size that is not positive, or whose height in
  // pixels a font description cannot hold, raises Invalid property value.
  double Size() const { return size_; }
  void SetSize(double points);
  // Bold is Weight 700 or more; setting it sets Weight 700 / 400.
  bool Bold() const { return weight_ >= 700; }
  void SetBold(bool bold);
  int Weight() const { return weight_; }
  void SetWeight(int weight);
  bool Italic() const { return italic_; }
  void SetItalic(bool italic);
  bool Underline() const { return underline_; }
  void SetUnderline(bool underline);
  bool Strikethrough() const { return strikethrough_; }
  void SetStrikethrough(bool strikethrough);
  int Charset() const { return charset_; }
  void SetCharset(int charset);

  // Whether two descriptions are equal (the face name without letter case).
  bool SameAs(const StdFont& other) const;

  // The description as the font functions take it (96 pixels per inch).
  win::LOGFONTW ToLogFont() const;
  // The handle of the current description, made when first asked for.
  win::HFONT Handle();
  // The same handle with its ownership, for holders that hand it to windows.
  std::shared_ptr<const FontHandle> SharedHandle();

  // Raised after a property changed, with the property's name ("Size", "Bold"...).
  Event<const std::u16string&> FontChanged;

 private:
  void Changed(const std::u16string& property);

  std::u16string name_;
  double size_ = 8.25;
  int weight_ = 400;
  bool italic_ = false;
  bool underline_ = false;
  bool strikethrough_ = false;
  int charset_ = 0;
  std::shared_ptr<const FontHandle> handle_;
};

// What a holder keeps of a font: the object, the connection to its change notice, and the
// handle it gave out. Replacing the font or a change of it calls `onChange` after the handle
// was renewed and before the previous handle is released, so `onChange` can hand the new handle
// to the windows that use the old one.
class FontHolder {
 public:
  explicit FontHolder(std::function<void(const std::u16string& property)> onChange = {});
  // The change notice is bound to this object, so a holder stays where it was made.
  FontHolder(const FontHolder&) = delete;
  FontHolder& operator=(const FontHolder&) = delete;

  const std::shared_ptr<StdFont>& Font() const { return font_; }
  // Holds `font` (null holds nothing) and reports the change as "Font".
  void Set(std::shared_ptr<StdFont> font);
  // The handle of the held font (null without a font); held until the next change.
  win::HFONT Handle();
  // The same handle with its ownership, for windows the holder's owner does not control (raw
  // child windows given the handle through WM_GETFONT): whoever keeps it keeps the handle valid
  // past the holder's next change.
  std::shared_ptr<const FontHandle> SharedHandle();

 private:
  std::shared_ptr<const FontHandle> Renew();

  std::shared_ptr<StdFont> font_;
  std::shared_ptr<const FontHandle> handle_;
  ScopedConnection connection_;
  std::function<void(const std::u16string&)> on_change_;
};

}  // namespace framework
