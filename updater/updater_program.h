// Renovix as a program: its identity on the desktop, its one window, and its end.
#pragma once

#include <memory>
#include <string_view>

#include "updater/updater_form.h"
#include "updater/updater_setup.h"

namespace updater {

// The program's title (the caption of its message boxes) and its identity on the desktop.
inline constexpr std::u16string_view kUpdaterTitle = u"Renovix";

// Gives the process the updater's title and desktop identity, then makes and shows the
// updater's window for `setup` (its load reads the update record). Runs no message loop.
std::shared_ptr<UpdaterForm> OpenUpdater(UpdaterSetup setup);

// Runs the updater on the display the caller installed: opens its window and runs until it
// closes (a termination signal closes it as the session's end does, the reading of the update
// record and every wait included), then ends the layer's downloads, so that no download is left
// inside libcurl or its TLS library while the process runs its exit handlers. Returns the program's
// exit code. The settings store and the command line are the caller's to set first.
int RunUpdater(UpdaterSetup setup);

}  // namespace updater
