/*
 * Paints a caption straight onto the container's device context and answers the mouse and access
 * key messages handed to it, since it has no window of its own. The property setters store a value
 * and invalidate the label, and PaintWindowless reads the stored values at the next paint. A font
 * change takes the same path through the callback given to the font holder.
 */
#include "framework/forms/label.h"

#include "framework/forms/access_key.h"
#include "framework/forms/form.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"

namespace framework {

Label::Label(Form& form, std::u16string name)
    : Control(form, std::move(name)),
      caption_(Name()),
      font_([this](const std::u16string&) { Invalidate(); }) {
  // The label starts with a clone of its container's font, so a later change to either font object
  // leaves the other alone.
  font_.Set(Container().ContainerSurface().Font()->Clone());
  SetTabStop(false);
}

void Label::SetCaption(std::u16string_view caption) {
  caption_ = std::u16string(caption);
  Invalidate();
}

void Label::SetAlignment(framework::Alignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void Label::SetBackStyle(framework::BackStyle style) {
  back_style_ = style;
  Invalidate();
}

void Label::SetBackColor(win::DWORD color) {
  // The colour is translated before it is stored, so if the translation throws, the old colour
  // stays.
  TranslateColor(color);
  back_color_ = color;
  Invalidate();
}

void Label::SetForeColor(win::DWORD color) {
  TranslateColor(color);
  fore_color_ = color;
  Invalidate();
}

void Label::SetWordWrap(bool on) {
  word_wrap_ = on;
  Invalidate();
}

void Label::SetFont(std::shared_ptr<StdFont> font) {
  font_.Set(std::move(font));
}

void Label::PaintWindowless(win::HDC dc) {
  const win::RECT bounds = PixelBounds();
  // The rectangle is moved to the origin: bounds from 10 to 110 across give an area from 0 to 100.
  win::RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
  if (back_style_ == framework::BackStyle::kOpaque) {
    win::FillRect(dc, &area,
                  win::OwnedBrush(win::CreateSolidBrush(TranslateColor(back_color_))).get());
  }
  const win::SelectedObject font(dc, font_.Handle());
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(
      dc, Enabled() ? TranslateColor(fore_color_) : win::GetSysColor(win::COLOR_GRAYTEXT));
  win::UINT format = word_wrap_ ? win::DT_WORDBREAK : win::DT_SINGLELINE;
  if (alignment_ == framework::Alignment::kRight)
    format |= win::DT_RIGHT;
  else if (alignment_ == framework::Alignment::kCenter)
    format |= win::DT_CENTER;
  // Without DT_NOPREFIX, DrawTextW takes "&" as a prefix and underlines the next character, which
  // shows the access key.
  win::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &area, format);
}

void Label::WindowlessMouse(win::UINT msg, win::WPARAM, win::POINT) {
  if (msg == win::WM_LBUTTONDOWN) {
    pressed_ = true;
  } else if (msg == win::WM_LBUTTONUP && pressed_) {
    pressed_ = false;
    RaiseEvent(Click);
  } else if (msg == win::WM_LBUTTONDBLCLK) {
    // A double click arrives as press, release, double click, release. The first release raises
    // Click; the flag is false from here on, so the last one raises nothing.
    pressed_ = false;
    RaiseEvent(DblClick);
  }
}

bool Label::HasAccessKey(char16_t key) const {
  return key != 0 && AccessKeyOf(caption_) == key;
}

void Label::OnAccessKey(char16_t) {
  // The focus goes to the first control after the label that can take it.
  auto& order = ParentForm().TabOrder();
  bool after = false;
  for (Control* control : order) {
    if (control == this) {
      after = true;
      continue;
    }
    // The search does not wrap round: when no later control can take the focus, it stays where it
    // is.
    if (after && control->CanTakeFocus()) {
      control->SetFocus();
      return;
    }
  }
}

void Label::CopyDesignFrom(Control& source) {
  Control::CopyDesignFrom(source);
  if (const auto* label = dynamic_cast<const Label*>(&source)) {
    caption_ = label->caption_;
    alignment_ = label->alignment_;
    back_style_ = label->back_style_;
    back_color_ = label->back_color_;
    fore_color_ = label->fore_color_;
    word_wrap_ = label->word_wrap_;
    // The font is cloned so that the copy and its source can be changed separately.
    font_.Set(label->Font() ? label->Font()->Clone() : nullptr);
  }
}

}  // namespace framework
