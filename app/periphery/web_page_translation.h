// Web page translation: the "Goto" button of the tool bar opens the translation service's page
// translation of the address typed in the address box in the user's web browser.
// Left undone: the button does nothing yet.
#pragma once

namespace app {

class FormMian;

void TranslateWebPage(FormMian& owner);

}  // namespace app
