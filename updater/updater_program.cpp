#include "updater/updater_program.h"

#include <string>

#include "framework/app.h"
#include "framework/forms/message_loop.h"
#include "platform/net/async_download.h"
#include "platform/shell/app_user_model_id.h"
#include "platform/window/termination_signals.h"

namespace updater {

std::shared_ptr<UpdaterForm> OpenUpdater(UpdaterSetup setup) {
  framework::App::SetTitle(kUpdaterTitle);
  // Before the first window, so that the desktop never takes the updater for the translator.
  win::SetCurrentProcessExplicitAppUserModelID(std::u16string(kUpdaterTitle).c_str());
  auto form = std::make_shared<UpdaterForm>(std::move(setup));
  form->Show();
  return form;
}

int RunUpdater(UpdaterSetup setup) {
  // A termination signal ends the updater as the session's end does: through its unload, which
  // removes what an update has made so far.
  const win::TerminationSignalsEndSession signals_end_session;
  const std::shared_ptr<UpdaterForm> form = OpenUpdater(std::move(setup));
  framework::RunMessageLoop([&form] { return !form->IsLoaded(); });
  win::EndAsyncDownloads();
  return 0;
}

}  // namespace updater
