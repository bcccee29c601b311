#include "app/periphery/popup_notifier.h"

namespace app {

void ShowDailySentence(FormMian&) {}

}  // namespace app
