/*
 * Works out the process's ANSI code page from the locale variables and keeps it. GetACP takes a
 * value set by a test first, then the kept one, and reads the environment only when it has
 * neither. A locale name with a character set is mapped through that set, one without through its
 * language.
 */
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/code_pages_internal.h"
#include "platform/system/system_testing.h"

namespace win {

namespace {

// The reset hook clears only the test's value; the one from the locale stays, so later changes to
// the environment have no effect. The mutex guards both.
struct AnsiCodePageState {
  std::mutex mutex;
  std::optional<UINT> from_test;
  std::optional<UINT> from_locale;

  AnsiCodePageState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      from_test.reset();
    });
  }
};

AnsiCodePageState& State() {
  static AnsiCodePageState state;
  return state;
}

std::string LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value && *value)
      return value;
  }
  return "C";
}

// The ANSI code page of a Windows system set to the locale's language, for locale names that do
// not say their character set.
UINT DefaultCodePageForLanguage(std::string_view language) {
  if (language == "C" || language == "POSIX" || language.empty())
    return CP_UTF8;
  // Has to come before the plain "zh" test, which would match these too and give 936.
  if (language.starts_with("zh_TW") || language.starts_with("zh_HK"))
    return 950;
  if (language.starts_with("zh"))
    return 936;
  if (language.starts_with("ja"))
    return 932;
  if (language.starts_with("ko"))
    return 949;
  if (language.starts_with("th"))
    return 874;
  for (const char* cyrillic : {"ru", "uk", "be", "bg", "sr", "mk"}) {
    if (language.starts_with(cyrillic))
      return 1251;
  }
  for (const char* central : {"pl", "cs", "sk", "hu", "sl", "hr", "ro"}) {
    if (language.starts_with(central))
      return 1250;
  }
  return 1252;
}

}  // namespace

namespace detail {

UINT AnsiCodePageForLocale(std::string_view locale_name) {
  // "ru_RU.KOI8-R" splits into "ru_RU" and "KOI8-R", which is 20866 and becomes 1251 below. In
  // "de_DE.ISO-8859-15@euro" the part from '@' on is cut off first, and 28605 becomes 1252.
  const std::size_t dot = locale_name.find('.');
  const std::string_view language = locale_name.substr(0, dot);
  if (dot == std::string_view::npos)
    return DefaultCodePageForLanguage(language);
  std::string_view charset = locale_name.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  auto code_page = CodePageFromCharsetName(charset);
  if (!code_page)
    return CP_UTF8;
  // Locales name ISO and EUC character sets where a Windows system uses its own code page.
  switch (*code_page) {
    case 28591:
    case 28605:
    case 20127:
      return 1252;
    case 28592:
      return 1250;
    case 28595:
    case 20866:
    case 21866:
      return 1251;
    case 28597:
      return 1253;
    case 28599:
      return 1254;
    case 20932:
      return 932;
    case 54936:
      return 936;
    default:
      return *code_page;
  }
}

}  // namespace detail

UINT GetACP() {
  AnsiCodePageState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.from_test)
    return *state.from_test;
  if (!state.from_locale)
    state.from_locale = detail::AnsiCodePageForLocale(LocaleFromEnvironment());
  return *state.from_locale;
}

UINT GetOEMCP() {
  return GetACP();
}

namespace testing {

void SetAnsiCodePage(UINT code_page) {
  AnsiCodePageState& state = State();
  std::lock_guard lock(state.mutex);
  state.from_test = code_page;
}

}  // namespace testing

}  // namespace win
