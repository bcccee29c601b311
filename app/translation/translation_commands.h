// The six command buttons of the pane area: Translate, Swap, Back, Copy, Paste and Clear.
#pragma once

#include "platform/base/win_types.h"

namespace app {

class FormMian;

// Online: translates the source pane. Offline: says so in a message box owned by `owner` (none
// for a null owner) and sends nothing.
void Translate(FormMian& form);
void ShowNotConnected(win::HWND owner);
// The target language becomes the source language and the other way round, then Translate.
void Swap(FormMian& form);
// Shows the history slot before the one shown now: its four texts, both lists with the panes'
// directions, and the speakers from the slot's copies of the speech pages. Slots no translation
// filled are passed over, so Back cycles through the filled ones; with none it does nothing.
void Back(FormMian& form);
// The translation to the clipboard (not translated again by the clipboard monitor).
void CopyTranslation(FormMian& form);
// The clipboard's text into the source pane at its caret.
void PasteSource(FormMian& form);
// The four panes emptied, both speakers hidden; history and lists stay.
void ClearPanes(FormMian& form);

}  // namespace app
