/*
 * Forwards the default machinery's set-up steps to the command bar's free functions and decides
 * which machinery registrations get: the installed one, or a default built on first use when none
 * is installed.
 */
#include "commandbar/model/shared_machinery.h"

#include "commandbar/command_bar_colours.h"
#include "commandbar/os_flags.h"

namespace commandbar {

namespace {

cSharedMachinery* g_installed = nullptr;

}  // namespace

void cSharedMachinery::InitialiseColors() {
  // The namespace qualifier is needed: a bare InitialiseColors() would find this member and call
  // itself without end.
  commandbar::InitialiseColors();
}

void cSharedMachinery::CheckOSVersion() {
  commandbar::CheckOSVersion();
}

void cSharedMachinery::RefreshColorScheme(win::HWND window) {
  commandbar::RefreshColorScheme(window);
}

void SetSharedMachinery(cSharedMachinery* machinery) {
  g_installed = machinery;
}

cSharedMachinery& SharedMachinery() {
  static cSharedMachinery default_machinery;
  return g_installed != nullptr ? *g_installed : default_machinery;
}

}  // namespace commandbar
