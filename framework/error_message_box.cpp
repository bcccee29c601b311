/*
 * Reports an error in the event log and then in a message box, once installed as the reporter.
 */
#include "framework/error_message_box.h"

#include <string>

#include "framework/msgbox.h"

namespace framework {

void ReportErrorWithMessageBox(const RuntimeError& error) {
  // Logged first, so the entry does not depend on the box being shown.
  WriteErrorToEventLog(error);
  const std::string number = std::to_string(error.Number());
  const std::u16string text = u"Run-time error '" + std::u16string(number.begin(), number.end()) +
                              u"':\n\n" + error.Description();
  MsgBox(text, win::MB_OK | win::MB_ICONEXCLAMATION);
}

void UseMessageBoxErrorReports() {
  SetErrorReporter(ReportErrorWithMessageBox);
}

}  // namespace framework
