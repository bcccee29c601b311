// Label: a windowless caption painted on its container. A "&" in the caption marks an access
// key that moves the focus to the control after the label in the tab order.
#pragma once

#include "framework/event.h"
#include "framework/forms/control.h"
#include "framework/forms/drawing_surface.h"
#include "framework/std_font.h"

namespace framework {

enum class Alignment { kLeft = 0, kRight = 1, kCenter = 2 };

// The colours are kept as they were set and translated at each paint, so a system colour is looked
// up again every time.
class Label : public Control {
 public:
  Label(Form& form, std::u16string name);

  std::u16string TypeName() const override { return u"Label"; }

  // Raised by a left release that follows a left press on the label.
  Event<> Click;
  // Raised by the second press of a double click, after the Click of the first.
  Event<> DblClick;

  const std::u16string& Caption() const { return caption_; }
  void SetCaption(std::u16string_view caption);
  // The return type needs its namespace because, inside the class, the method's name hides the
  // enum's.
  framework::Alignment Alignment() const { return alignment_; }
  void SetAlignment(framework::Alignment alignment);
  framework::BackStyle BackStyle() const { return back_style_; }
  void SetBackStyle(framework::BackStyle style);
  win::DWORD BackColor() const { return back_color_; }
  void SetBackColor(win::DWORD color);
  win::DWORD ForeColor() const { return fore_color_; }
  void SetForeColor(win::DWORD color);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  // May hold null, which CopyDesignFrom allows for before it clones.
  const std::shared_ptr<StdFont>& Font() const { return font_.Font(); }
  void SetFont(std::shared_ptr<StdFont> font);

  void PaintWindowless(win::HDC dc) override;
  void WindowlessMouse(win::UINT msg, win::WPARAM wparam, win::POINT point) override;
  bool HasAccessKey(char16_t key) const override;
  // Called with a key that HasAccessKey matched; the label itself does not take the focus.
  void OnAccessKey(char16_t key) override;
  void CopyDesignFrom(Control& source) override;

 private:
  std::u16string caption_;
  framework::Alignment alignment_ = framework::Alignment::kLeft;
  framework::BackStyle back_style_ = framework::BackStyle::kOpaque;
  win::DWORD back_color_ = SystemColor(win::COLOR_BTNFACE);
  win::DWORD fore_color_ = SystemColor(win::COLOR_WINDOWTEXT);
  bool word_wrap_ = false;
  FontHolder font_;
  // True from a left press until the release or double click that ends it.
  bool pressed_ = false;
};

}  // namespace framework
