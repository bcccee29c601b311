// Operating-system feature flags of the command bar: wide-character calls, gradients, layered
// windows and alpha images, visual styles. Set once when the first control registers.
#pragma once
#include "platform/system/module.h"

namespace commandbar {

// Reads the system version and sets the four flags.
void CheckOSVersion();
// Sets the flags from a version record (what CheckOSVersion does with the system's answer).
void ApplyOSVersion(const win::OSVERSIONINFOA& version);

bool IsNT();
bool GradientSupported();
bool IsWin2000OrLater();
bool IsXPOrLater();

}  // namespace commandbar
