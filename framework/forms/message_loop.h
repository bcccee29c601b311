// The program's message loops. Every loop of the framework (the main loop, modal forms, DoEvents)
// hands key messages to the form they belong to before dispatching them, so that the UI-active
// control, Tab navigation, default and cancel buttons and access keys see them first.
#pragma once

#include <functional>
#include <string_view>

#include "platform/window/window.h"

namespace framework {

// Handles one retrieved message: the form's pre-translation, then translation and dispatch.
void ProcessMessage(const win::MSG& msg);

// Runs the message loop until WM_QUIT (returns its exit code), until `done` returns true
// (checked after each message; returns 0), or until the loop would wait for ever (returns -1).
int RunMessageLoop(const std::function<bool()>& done = {});

// A modal loop (a modal form): runs until `done` returns true or the loop would wait for ever;
// a WM_QUIT ends it too and is posted again for the loop outside.
void RunModalLoop(const std::function<bool()>& done);

// Called when a form unloads. A form can go while its loop waits without any message being left
// for it: a keyboard hook runs a menu command while input is retrieved, the desktop's session
// ends while the loop waits. So while a loop of the framework runs, a WM_NULL is posted to the
// thread: the waiting loop wakes and asks its condition again.
void WakeWaitingLoops();

// Processes the messages that are waiting, then returns the number of loaded forms. A DoEvents
// called while another is running only returns, so handlers cannot nest without end.
int DoEvents();

// Sends keystrokes to the active window: "{TAB}" moves the focus to the next control of the tab
// order, "+{TAB}" to the previous one. Any other text raises Invalid procedure call.
void SendKeys(std::u16string_view keys);

}  // namespace framework
