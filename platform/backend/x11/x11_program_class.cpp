/*
 * Picks the two WM_CLASS strings from state of the whole process and writes them on one window.
 * The names are looked up again at each call, so an identity set later reaches only windows given
 * their class after it.
 */
#include "platform/backend/x11/x11_program_class.h"

#include <X11/Xutil.h>
#include <errno.h>

#include <vector>

#include "platform/backend/x11/x11_text.h"
#include "platform/shell/app_user_model_id.h"

namespace win::detail {

namespace {

// Bytes of a multi-byte UTF-8 character lie above 0x7F and pass unchanged, and the locale plays no
// part.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string AsciiCapitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

ProgramClass ProgramClassOfProcess() {
  const std::string identity = Utf8FromUtf16(ExplicitAppUserModelId());
  if (!identity.empty())
    return {AsciiLower(identity), identity};
  // An executable "viewer" gives "viewer" and "Viewer"; "7view" stays as it is in both.
  const std::string executable =
      program_invocation_short_name ? program_invocation_short_name : std::string();
  return {executable, AsciiCapitalised(executable)};
}

void SetProgramClassHint(Display* display, ::Window window) {
  const ProgramClass program = ProgramClassOfProcess();
  // XSetClassHint takes writable strings.
  std::vector<char> instance(program.instance.begin(), program.instance.end());
  std::vector<char> class_name(program.class_name.begin(), program.class_name.end());
  instance.push_back('\0');
  class_name.push_back('\0');
  XClassHint hint;
  hint.res_name = instance.data();
  hint.res_class = class_name.data();
  XSetClassHint(display, window, &hint);
}

}  // namespace win::detail
