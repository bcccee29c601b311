/*
 * Two commands with empty bodies; calling either one changes nothing.
 */
#include "app/periphery/text_commands.h"

namespace app {

void OpenSourceText(FormMian&) {}

void SaveResults(FormMian&) {}

}  // namespace app
