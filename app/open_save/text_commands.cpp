#include "app/open_save/text_commands.h"

#include "app/file_dialog/open_save_dialog.h"
#include "app/main_window/form_mian.h"
#include "app/open_save/results_report.h"
#include "app/text_files/text_file.h"
#include "app/translation/translation_commands.h"
#include "app/ui_language/ui_text.h"
#include "core/text_ops.h"
#include "core/text_panes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/shell/shell.h"

namespace app {

namespace {

constexpr std::u16string_view kOpenFilter =
    u"Text (*.TXT;*.ini;*.inf;*.log)|*.TXT;*.ini;*.inf;*.log|All (*.*)|*.*";
constexpr std::u16string_view kSaveFilter = u"Save as text file (*.TXT)|*.TXT";
constexpr int kOpenTitle = 3;
constexpr int kSaveTitle = 4;
constexpr int kSaveFailed = 101;

void ShowSaveFailed() {
  win::MessageBoxW(nullptr, UiText(kSaveFailed).c_str(), UiText(kTextNotice).c_str(),
                   win::MB_OKCANCEL | win::MB_ICONINFORMATION);
}

ResultTexts ReadResultPanes(const core::SharedState& state) {
  return {core::GetTextBoxText(state.hEditSource), core::GetTextBoxText(state.hEditResult),
          core::GetTextBoxText(state.hEditRoman), core::GetTextBoxText(state.hEditDict)};
}

}  // namespace

void OpenSourceText(FormMian& owner) {
  cOpenSaveDialog dialog;
  dialog.SetCancelError(false);
  dialog.SetFilter(std::u16string(kOpenFilter));
  dialog.SetFlags(static_cast<std::int32_t>(win::OFN_FILEMUSTEXIST));
  dialog.SetDialogTitle(UiText(kOpenTitle));
  dialog.ShowOpen(owner.hWnd());

  const std::u16string path = dialog.FileName();
  owner.SetSourceFile(path);
  if (path.empty())
    return;
  // The source pane takes as much of a long file as of a long paste.
  const win::HWND source = owner.State().hEditSource;
  int encoding = kDetectEncoding;
  const std::u16string text = ReadTextFile(path, &encoding, core::GetTextBoxLimit(source));
  if (core::TrimSpaces(text).empty())
    return;
  core::SetTextBoxText(source, text);
  Translate(owner);
}

// The overwrite question keeps a slip of the mouse from destroying a file.
void SaveResults(FormMian& owner) {
  cOpenSaveDialog dialog;
  dialog.SetCancelError(false);
  dialog.SetFilter(std::u16string(kSaveFilter));
  dialog.SetFlags(static_cast<std::int32_t>(win::OFN_FILEMUSTEXIST | win::OFN_OVERWRITEPROMPT));
  dialog.SetDefaultExt(u"txt");
  dialog.SetDialogTitle(UiText(kSaveTitle));
  dialog.ShowSave(owner.hWnd());

  const std::u16string path = dialog.FileName();
  if (path.empty())
    return;
  const std::u16string report =
      BuildResultsReport(ReadResultPanes(owner.State()), ShortDateNow(), TimeNow());
  int encoding = kUtf16Be;
  if (!WriteTextFile(path, report, false, &encoding, kUtf16Be)) {
    ShowSaveFailed();
    return;
  }
  win::ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
}

}  // namespace app
