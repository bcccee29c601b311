// The daily sentence: a popup notifier (FormMsg) shown once per run at the end of the main
// window's load, with the maker's page of the day's English sentence. It stays until its close
// picture is clicked.
#pragma once

namespace app {

class FormMian;

// Shows the popup unless it has been shown before in this run of the program.
void ShowDailySentence(FormMian& owner);

}  // namespace app
