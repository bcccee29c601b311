// Lingvaro, the translator: starts on the desktop (or headless when there is none), shows its
// main window and tray icon, and runs until the exit.
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_window/form_mian.h"
#include "app/startup/start_up.h"
#include "framework/app.h"
#include "framework/registry_settings_store.h"
#include "framework/utf8.h"
#include "platform/backend/x11/display_backend.h"
#include "platform/shell/start_report.h"
#include "platform/text/font_preparation.h"
#include "platform/window/termination_signals.h"

namespace {

// The arguments as the one command-line text they were given as.
std::u16string CommandLine(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      text.push_back(' ');
    text.append(argv[i]);
  }
  return framework::FromUtf8(text);
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a descriptor, which could take the number the report's variable names.
  win::TakeStartReport();
  win::PrepareFontsInBackground();
  if (!win::InstallDisplayBackend()) {
    std::fputs("Lingvaro needs an X11 desktop: DISPLAY is not set or cannot be opened.\n", stderr);
    return 1;
  }
  // A termination signal ends the translator as the session's end does: through its unload.
  const win::TerminationSignalsEndSession signals_end_session;
  framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
  framework::App::SetTitle(u"Lingvaro");
  framework::App::SetCommand(CommandLine(argc, argv));
  const auto form = app::Main(app::TranslatorServices::Platform());
  return app::RunUntilExit(*form);
}
