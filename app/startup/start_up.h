// The translator's start: the command line ("UP" after an update, "mini" to start hidden in the
// notification area), the leftover updater, the main window, the tray icon.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/main_window/translator_services.h"

namespace app {

class FormMian;

inline constexpr std::u16string_view kStartedByUpdater = u"UP";
inline constexpr std::u16string_view kStartHidden = u"mini";

// The updater's file in the program folder.
std::u16string UpdaterPath(std::u16string_view program_folder);

// Runs the start with the command line of framework::App: gives the process the translator's
// identity on the desktop (its windows' class), deletes what the updater left in the program
// folder (app/startup/updater_leftovers.h) unless the updater started this run ("UP"; compared
// exactly), shows the main window (its load runs to the end first), adds the tray icon with its
// balloon and, with "mini", sends the window to the tray; then it reports to a starter that
// waits for it (the updater) that the start has finished. A file that cannot be deleted stays;
// the start goes on. Returns the window, which lives until the exit unloads it.
std::shared_ptr<FormMian> Main(TranslatorServices services);

// The program's message loop: runs until the exit unloads `form` (by a menu, the keyboard, the
// tray menu or the session's end) and returns the program's exit code, 0; a WM_QUIT ends it
// too, with its code. It returns once the downloads still at work (a web page's) have stopped,
// so that nothing of the program runs while the process ends.
int RunUntilExit(const FormMian& form);

}  // namespace app
