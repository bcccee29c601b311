/*
 * Starts the translator in a fixed order and afterwards runs its messages until the main window is
 * unloaded. The command line, read once, decides two things: whether the updater's leftovers are
 * deleted and whether the window starts hidden.
 */
#include "app/startup/start_up.h"

#include "app/main_window/form_mian.h"
#include "app/startup/updater_leftovers.h"
#include "core/temp_folder.h"
#include "framework/app.h"
#include "framework/forms/message_loop.h"
#include "platform/net/async_download.h"
#include "platform/shell/app_user_model_id.h"
#include "platform/shell/start_report.h"
#include "platform/system/module.h"

namespace app {

namespace {

constexpr std::u16string_view kUpdaterName = u"renovix";
constexpr char16_t kTranslatorIdentity[] = u"Lingvaro";

}  // namespace

std::u16string UpdaterPath(std::u16string_view program_folder) {
  return core::JoinFolderAndName(program_folder,
                                 std::u16string(kUpdaterName) + win::kExecutableSuffix);
}

std::shared_ptr<FormMian> Main(TranslatorServices services) {
  // Before the first window: desktops know the translator by this name, whatever its file is
  // called.
  win::SetCurrentProcessExplicitAppUserModelID(kTranslatorIdentity);
  const std::u16string command = framework::App::Command();
  if (command != kStartedByUpdater)
    DeleteUpdaterLeftovers(*services.files, framework::App::Path(), framework::App::EXEName());
  auto form = std::make_shared<FormMian>(std::move(services));
  form->Show();
  // Show can come back with the window already unloaded; then there is nothing to put in the tray,
  // and no finished start is reported.
  if (!form->IsLoaded())
    return form;
  form->Tray().TaskbarCreatedMessage();
  form->Tray().AddTrayIcon(form->hWnd());
  // Done after the tray icon is added, so that the hidden window can still be reached.
  if (command == kStartHidden) {
    form->SetWindowState(framework::WindowState::kMinimized);
    form->Hide();
    framework::App::SetTaskVisible(false);
  }
  // The updater keeps the old translator until this one shows that it runs.
  win::ReportStartFinished();
  return form;
}

int RunUntilExit(const FormMian& form) {
  const int code = framework::RunMessageLoop([&form] { return !form.IsLoaded(); });
  // Runs after the loop has ended, whether by the unloading or by WM_QUIT.
  win::EndAsyncDownloads();
  return code;
}

}  // namespace app
