#include "app/update_check/update_check.h"

#include "app/command_bar/command_dispatch.h"
#include "app/main_window/form_mian.h"
#include "app/startup/start_up.h"
#include "app/translation/translation_commands.h"
#include "app/ui_language/ui_text.h"
#include "app/update_check/updater_file.h"
#include "core/connectivity.h"
#include "core/framework_services.h"
#include "core/http_fetch.h"
#include "core/makers_files.h"
#include "core/update_key.h"
#include "framework/app.h"
#include "platform/dialogs/dialogs.h"

namespace app {

namespace {

constexpr int kNewVersionFound = 118;

std::u16string RunningVersion() {
  return core::VersionText(framework::App::Major(), framework::App::Minor(),
                           framework::App::Revision());
}

bool UserAgrees(FormMian& owner) {
  return win::MessageBoxW(owner.hWnd(), UiText(kNewVersionFound).c_str(),
                          UiText(kTextNotice).c_str(),
                          win::MB_OKCANCEL | win::MB_ICONINFORMATION) == win::IDOK;
}

// An update needs the maker's key, which the updater checks the download with, and a program
// folder this user may change, where the updater is written and the translator replaced.
// Without either, accepting an offer would only end the translator, and the offer would come
// back at every start.
bool UpdateCanSucceed(FormMian& owner) {
  return core::DecodeUpdateKey(core::ReadUpdateKey(owner.Settings())) &&
         owner.Files().CanChangeFolder(owner.System().ProgramFolder());
}

void HandOverToUpdater(FormMian& owner) {
  const std::u16string updater = UpdaterPath(owner.System().ProgramFolder());
  core::FrameworkResources resources;
  if (WriteUpdaterFile(resources, owner.Files(), updater))
    StartUpdater(updater, framework::App::EXEName());
  owner.ExitApp();
}

}  // namespace

void Timer2_Timer(FormMian& owner) {
  owner.Timer2().SetEnabled(false);
  if (!core::IsOnline(owner.Connection())) {
    ShowNotConnected(nullptr);
    return;
  }
  if (!UpdateCanSucceed(owner))
    return;
  core::SharedState& state = owner.State();
  state.sUpdateInfo = core::HttpGetBody(
      owner.Http(), owner.System(),
      core::MakerFileAddress(owner.Addresses().maker_server, core::kUpdateInfoPath), true);
  if (state.sUpdateInfo.empty())
    return;
  const std::u16string offered = core::UpdateVersionField(state.sUpdateInfo);
  const std::u16string leftover = UpdaterPath(owner.System().ProgramFolder());
  if (owner.Files().Exists(leftover))
    owner.Files().Delete(leftover);
  if (!core::IsUpdateOffered(offered, RunningVersion()))
    return;
  const bool agreed = UserAgrees(owner);
  // The box the program's end closed (the session's end, a termination signal) got no answer.
  if (!owner.IsLoaded())
    return;
  if (!agreed) {
    OpenAddress(core::MakerFileAddress(owner.Addresses().maker_server, core::kProductPagePath));
    return;
  }
  HandOverToUpdater(owner);
}

}  // namespace app
