/*
 * Moves the text panes' font between the font dialog, the container that keeps it and the stored
 * setting. The container's font object and foreground colour are the shared state: the dialog and
 * the setting's reader write to them, and StorePaneFont reads them. HandFontToPanes then passes
 * the resulting handle on to the four edit windows. It must run after the container has changed,
 * since the panes do not notice a new font by themselves.
 */
#include "app/pane_font/pane_font.h"

#include <algorithm>
#include <cstring>

#include "app/main_window/form_mian.h"
#include "app/pane_font/font_setting.h"
#include "core/settings.h"
#include "framework/app.h"
#include "framework/basic_format.h"
#include "framework/basic_numbers.h"
#include "framework/forms/picture_box.h"
#include "platform/dialogs/dialogs.h"
#include "platform/window/window.h"

namespace app {

namespace {

constexpr win::DWORD kFontDialogFlags = win::CF_SCREENFONTS | win::CF_PRINTERFONTS |
                                        win::CF_INITTOLOGFONTSTRUCT | win::CF_EFFECTS |
                                        win::CF_LIMITSIZE;
// TakeChoice tests these bytes against 0, so the exact non-zero value does not matter on the way
// back.
constexpr win::BYTE kTrue = 255;

win::LOGFONTW DialogLogFont(const framework::StdFont& font) {
  win::LOGFONTW log{};
  // Points become twips (20 to a point) and then pixels at 15 twips each: 12 points give 240 twips
  // and a height of -16. The minus sign asks for character height rather than cell height.
  log.lfHeight = -framework::CLng(font.Size() * 20 / 15);
  log.lfWeight = font.Weight();
  log.lfItalic = font.Italic() ? kTrue : 0;
  log.lfUnderline = font.Underline() ? kTrue : 0;
  log.lfStrikeOut = font.Strikethrough() ? kTrue : 0;
  log.lfCharSet = 0;
  const std::u16string& name = font.Name();
  // A longer face name is cut to leave room for the closing null, which the zeroed structure
  // already supplies.
  const std::size_t length = std::min<std::size_t>(name.size(), std::size(log.lfFaceName) - 1);
  std::copy_n(name.begin(), length, log.lfFaceName);
  return log;
}

void TakeChoice(const win::LOGFONTW& log, const win::CHOOSEFONTW& record,
                framework::PictureBox& container) {
  framework::StdFont& font = *container.Font();
  font.SetName(std::u16string(log.lfFaceName));
  // The dialog reports tenths of a point, so 105 becomes 10.5; lfHeight would have lost the
  // fraction to pixel rounding.
  font.SetSize(record.iPointSize / 10.0);
  font.SetWeight(log.lfWeight);
  font.SetItalic(log.lfItalic != 0);
  font.SetStrikethrough(log.lfStrikeOut != 0);
  font.SetUnderline(log.lfUnderline != 0);
  font.SetCharset(log.lfCharSet);
  container.SetForeColor(record.rgbColors);
}

// The panes take the container's own handle without redrawing; showing the container afresh
// repaints them. The owner keeps that handle for them, so a later change of the container's
// font, which renews the container's handle, never leaves them drawing with a deleted one.
void HandFontToPanes(FormMian& owner, framework::PictureBox& container) {
  const std::shared_ptr<const framework::FontHandle> font = container.SharedFontHandle();
  const core::SharedState& state = owner.State();
  for (win::HWND pane : {state.hEditSource, state.hEditResult, state.hEditRoman, state.hEditDict})
    win::SendMessageW(pane, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(font->Get()), 0);
  // Handed over after the panes have switched, so that they are already on the new handle when the
  // owner replaces the one it kept.
  owner.KeepPaneFont(font);
  container.SetVisible(false);
  container.SetVisible(true);
}

// Each field is applied before the next is read, so a bad field leaves the earlier ones set.
bool ApplyFields(const FontSettingReader& fields, framework::PictureBox& container) {
  // This is the container's own font object, not a copy, so each setter below takes effect even if
  // a later field fails. With "Arial|700|False|200|..." the name, weight and italic change, then
  // 200 exceeds the 72-point limit and the old size stays.
  framework::StdFont& font = *container.Font();
  std::u16string name;
  int number = 0;
  bool flag = false;
  double size = 0;
  std::uint32_t color = 0;
  if (!fields.Text(0, name))
    return false;
  font.SetName(name);
  if (!fields.WholeNumber(1, number))
    return false;
  font.SetWeight(number);
  if (!fields.Flag(2, flag))
    return false;
  font.SetItalic(flag);
  if (!fields.Size(3, size))
    return false;
  font.SetSize(size);
  // A character set has to fit the single byte of lfCharSet, hence the range check on top of the
  // number's own conversion.
  if (!fields.WholeNumber(4, number) || number < 0 || number > 255)
    return false;
  font.SetCharset(number);
  if (!fields.Flag(5, flag))
    return false;
  font.SetUnderline(flag);
  if (!fields.Flag(6, flag))
    return false;
  font.SetStrikethrough(flag);
  if (!fields.Color(7, color))
    return false;
  container.SetForeColor(color);
  return true;
}

}  // namespace

void ShowFontDialog(FormMian& owner, framework::PictureBox& container) {
  const framework::StdFont& font = *container.Font();
  // The dialog reads its starting choice from this structure and writes the result back into it,
  // so it has to live until TakeChoice is done.
  win::LOGFONTW log = DialogLogFont(font);
  win::CHOOSEFONTW record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = owner.hWnd();
  record.lpLogFont = &log;
  // In tenths of a point, as TakeChoice reads it back: 12 points are passed as 120.
  record.iPointSize = framework::CLng(font.Size() * 10);
  record.Flags = kFontDialogFlags;
  record.rgbColors = container.ForeColor();
  record.hInstance = framework::App::hInstance();
  // These limits take effect through CF_LIMITSIZE in the flags. They are the same bounds the
  // setting's reader checks, so a size confirmed here can be read back at the next start.
  record.nSizeMin = kSmallestFontSize;
  record.nSizeMax = kLargestFontSize;
  if (win::ChooseFontW(&record))
    TakeChoice(log, record, container);
  HandFontToPanes(owner, container);
}

void ApplyRegFont(FormMian& owner, framework::PictureBox& container) {
  const std::u16string setting =
      owner.Settings().GetSetting(core::kSetupSection, core::kFontKey, kDefaultFontSetting);
  // After a bad field the container may be partly changed, but the panes are not given its font.
  if (ApplyFields(FontSettingReader(setting), container))
    HandFontToPanes(owner, container);
}

void StorePaneFont(FormMian& owner, framework::PictureBox& container) {
  const framework::StdFont& font = *container.Font();
  // The values are given by position and must follow the member order of PaneFont.
  const PaneFont stored{font.Name(),          font.Weight(),        font.Italic(),
                        font.Size(),          font.Charset(),       font.Underline(),
                        font.Strikethrough(), container.ForeColor()};
  // The user's separator makes 10.5 points "10,5" in some locales; the reader accepts both forms,
  // so a later change of locale does no harm.
  owner.Settings().SaveSetting(core::kSetupSection, core::kFontKey,
                               FormatFontSetting(stored, framework::DecimalSeparator()));
}

}  // namespace app
