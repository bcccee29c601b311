/*
 * Builds the tip window of a button and tears it down again. Create first destroys the previous
 * window, then makes a new one, registers the button as its tool and applies the settings by
 * message. The object holds on to the window handle and a share of the font, because WM_SETFONT
 * passes a handle without giving it away.
 */
#include "controls/button/button_tooltip.h"

#include "controls/button/color_math.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/tooltip/tooltip.h"
#include "platform/window/window.h"

namespace button {
namespace {

constexpr win::LPARAM kMaxTipWidth = 240;

}  // namespace

// The window may already be gone, since Windows destroys owned windows with their owner, hence the
// IsWindow test. The font is let go only after the window that draws with it.
void ButtonToolTip::Destroy() {
  if (window_ && win::IsWindow(window_))
    win::DestroyWindow(window_);
  window_ = nullptr;
  font_handle_.reset();
}

void ButtonToolTip::Create(win::HWND button, const ToolTipSettings& settings) {
  Destroy();
  if (!button)
    return;
  win::INITCOMMONCONTROLSEX init;
  init.dwICC = win::ICC_BAR_CLASSES;
  win::InitCommonControlsEx(&init);

  const win::DWORD ex_style = settings.right_to_left ? win::WS_EX_LAYOUTRTL : 0;
  win::DWORD style = win::TTS_ALWAYSTIP | win::TTS_NOPREFIX;
  if (settings.type == 1)
    style |= win::TTS_BALLOON;
  window_ = win::CreateWindowExW(ex_style, win::TOOLTIPS_CLASSW, nullptr, style, win::CW_USEDEFAULT,
                                 win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, button,
                                 nullptr, nullptr, nullptr);
  if (!window_)
    return;
  // Every tip window made from now on casts a shadow.
  const win::ULONG_PTR class_style = win::GetClassLongPtrW(window_, win::GCL_STYLE);
  win::SetClassLongPtrW(window_, win::GCL_STYLE,
                        static_cast<win::LONG_PTR>(class_style | win::CS_DROPSHADOW));

  std::u16string text = settings.text;
  win::TOOLINFOW tool;
  // With these flags uId is read as a window handle, and the tip control watches that window's
  // mouse messages itself, so the button need not relay them.
  tool.uFlags = win::TTF_IDISHWND | win::TTF_SUBCLASS;
  tool.hwnd = button;
  tool.uId = reinterpret_cast<win::UINT_PTR>(button);
  win::GetClientRect(button, &tool.rect);
  tool.lpszText = text.data();
  win::SendMessageW(window_, win::TTM_ADDTOOLW, 0, reinterpret_cast<win::LPARAM>(&tool));

  if (!settings.title.empty()) {
    win::SendMessageW(window_, win::TTM_SETTITLEW, static_cast<win::WPARAM>(settings.icon),
                      reinterpret_cast<win::LPARAM>(settings.title.c_str()));
  }
  // Setting a maximum width also lets the tip break into several lines.
  win::SendMessageW(window_, win::TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  if (settings.back_color != 0) {
    win::SendMessageW(window_, win::TTM_SETTIPBKCOLOR, TranslateColor(settings.back_color), 0);
  }
  if (settings.font) {
    font_handle_ = settings.font->SharedHandle();
    win::SendMessageW(window_, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font_handle_->Get()),
                      win::TRUE);
  }
}

}  // namespace button
