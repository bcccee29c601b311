// The App object: facts about the running program and the application event log.
//
// The program sets the command line and, when it has one, its title at start-up; every other
// value comes from the system or the build. The layer's reset returns the settable values to
// their defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/win_types.h"

namespace framework {

// A form's window state (framework/forms/form.h).
enum class WindowState;

// Types of application event-log entries.
enum class LogEventType { kError = 1, kWarning = 2, kInformation = 4 };

class App {
 public:
  // The folder of the executable, without a trailing separator.
  static std::u16string Path();
  // The executable's name: its whole file name, without folder (see ExecutableName).
  static std::u16string EXEName();
  // The settings' application name; the executable name until the program sets another.
  static std::u16string Title();
  static void SetTitle(std::u16string_view title);
  // The program's module: the layer treats the program as one module, so this is a fixed value
  // that every function taking an instance accepts.
  static win::HINSTANCE hInstance();
  // The build's version numbers.
  static int Major();
  static int Minor();
  static int Revision();
  // Whether the program's windows have task-bar entries; false takes every loaded form off the
  // task bar, true puts back those whose ShowInTaskbar is set.
  static bool TaskVisible();
  static void SetTaskVisible(bool visible);
  // The command line after the program name, as one text.
  static std::u16string Command();
  static void SetCommand(std::u16string_view command);
  // The window state that the program's starter asked for its main window (started minimised or
  // maximised), taken once: the program's first Show of a form takes it (and follows it when the
  // form is a main window), later calls get none. None when the starter asked for none, or for a
  // window shown as it is.
  static std::optional<WindowState> TakeStartUpWindowState();
  // Whether another instance of the program was running when this one started (set by the
  // program's start-up, false by default).
  static bool PrevInstance();
  static void SetPrevInstance(bool running);
  // Writes an entry to the application event log under the executable's name.
  static void LogEvent(std::u16string_view text, LogEventType type = LogEventType::kInformation);
};

}  // namespace framework
