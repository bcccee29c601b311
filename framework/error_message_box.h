// The program's report of an error that escaped an event handler: the entry in the application
// event log and a message box naming the error, after which the program goes on.
#pragma once

#include "framework/error_reporting.h"

namespace framework {

// Writes the event-log entry and shows "Run-time error 'n':" with the description in an
// exclamation box titled with the application title.
void ReportErrorWithMessageBox(const RuntimeError& error);

// Makes ReportErrorWithMessageBox the reporter (SetErrorReporter); the program does this at
// start-up.
void UseMessageBoxErrorReports();

}  // namespace framework
