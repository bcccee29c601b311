/*
 * Answers questions about the running program from the executable's path, the build's version
 * macros, the process start-up data and one shared set of stored values. The setters change that
 * set, the getters read it, and a layer reset puts it back to its defaults. The start-up window
 * state is handed out once between resets.
 */
#include "framework/app.h"

#include <mutex>
#include <optional>
#include <utility>

#include "framework/executable_name.h"
#include "framework/forms/form.h"
#include "framework/forms/forms_collection.h"
#include "platform/base/reset.h"
#include "platform/system/event_log.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/module.h"
#include "platform/system/startup_info.h"

#ifndef LINGVARO_VERSION_MAJOR
// Used when the build defines no version of its own; each part can be set separately.
#define LINGVARO_VERSION_MAJOR 1
#endif
#ifndef LINGVARO_VERSION_MINOR
#define LINGVARO_VERSION_MINOR 0
#endif
#ifndef LINGVARO_VERSION_PATCH
#define LINGVARO_VERSION_PATCH 0
#endif

namespace framework {

namespace {

struct AppState {
  // Empty until a title is set, which keeps "no title" apart from a title that is an empty text.
  std::optional<std::u16string> title;
  std::u16string command;
  bool taskVisible = true;
  bool prevInstance = false;
  // True once the start-up window state has been asked for, whatever the answer was.
  bool startUpShowTaken = false;
};

AppState& State() {
  static AppState state;
  static const bool hooked = [] {
    // Registered once, on first use. The hook assigns over the existing object, so references to
    // it stay valid after a reset.
    win::detail::RegisterResetHook([] { State() = AppState{}; });
    return true;
  }();
  (void)hooked;
  return state;
}

}  // namespace

std::u16string App::Path() {
  const std::u16string path = ExecutablePath();
  const std::size_t slash = path.find_last_of(win::kPathSeparator);
  if (slash == std::u16string::npos)
    return {};
  // The root folder keeps its separator, as a path of its own.
  return path.substr(0, slash == 0 ? 1 : slash);
}

std::u16string App::EXEName() {
  return ExecutableName();
}

std::u16string App::Title() {
  const AppState& state = State();
  return state.title ? *state.title : ExecutableName();
}

void App::SetTitle(std::u16string_view title) {
  State().title = std::u16string(title);
}

win::HINSTANCE App::hInstance() {
  return reinterpret_cast<win::HINSTANCE>(static_cast<win::ULONG_PTR>(0x00400000));
}

int App::Major() {
  return LINGVARO_VERSION_MAJOR;
}

int App::Minor() {
  return LINGVARO_VERSION_MINOR;
}

int App::Revision() {
  return LINGVARO_VERSION_PATCH;
}

bool App::TaskVisible() {
  return State().taskVisible;
}

void App::SetTaskVisible(bool visible) {
  // Stored before the forms are told, so a form that asks TaskVisible while it updates sees the
  // new value.
  State().taskVisible = visible;
  for (const auto& form : Forms::All())
    form->ApplyTaskbarEntry();
}

std::u16string App::Command() {
  return State().command;
}

void App::SetCommand(std::u16string_view command) {
  State().command = std::u16string(command);
}

std::optional<WindowState> App::TakeStartUpWindowState() {
  // The flag is set before anything is examined, so a first call that finds no request still uses
  // up the only chance.
  if (std::exchange(State().startUpShowTaken, true))
    return std::nullopt;
  win::STARTUPINFOW startup{};
  win::GetStartupInfoW(&startup);
  // wShowWindow holds a meaningful value only when this flag is set.
  if (!(startup.dwFlags & win::STARTF_USESHOWWINDOW))
    return std::nullopt;
  switch (startup.wShowWindow) {
    case win::SW_SHOWMINIMIZED:
    case win::SW_MINIMIZE:
    case win::SW_SHOWMINNOACTIVE:
    case win::SW_FORCEMINIMIZE:
      return WindowState::kMinimized;
    case win::SW_SHOWMAXIMIZED:
      return WindowState::kMaximized;
    default:
      return std::nullopt;
  }
}

bool App::PrevInstance() {
  return State().prevInstance;
}

void App::SetPrevInstance(bool running) {
  State().prevInstance = running;
}

void App::LogEvent(std::u16string_view text, LogEventType type) {
  const std::u16string program = ExecutableName();
  const win::OwnedHandle log(win::RegisterEventSourceW(nullptr, program.c_str()));
  if (!log)
    return;
  // The API needs null-terminated text, which a view does not promise; this copy must outlive the
  // call below.
  const std::u16string entry(text);
  win::LPCWSTR strings[] = {entry.c_str()};
  // The LogEventType values are the system's own event type numbers, so the cast needs no table.
  // The entry has one string and no binary data.
  win::ReportEventW(log.get(), static_cast<win::WORD>(type), 0, 0, nullptr, 1, 0, strings, nullptr);
}

}  // namespace framework
