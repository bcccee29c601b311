/*
 * An empty handler: the call returns at once and changes nothing.
 */
#include "app/periphery/web_page_translation.h"

namespace app {

void TranslateWebPage(FormMian&) {}

}  // namespace app
