#include "platform/system/locale.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/reset.h"
#include "platform/system/code_pages.h"
#include "platform/system/code_pages_internal.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"

namespace win {

namespace {

struct LocaleInfo {
  const char* posix;  // language_TERRITORY
  LCID lcid;
  const char16_t* english_name;
  const char16_t* decimal;
  const char16_t* thousand;
  const char16_t* short_date;
  const char16_t* time_format;
  const char16_t* am;
  const char16_t* pm;
  int year_offset;  // the Thai solar calendar counts from 543 BC
};

// The first locale of each language is the one a bare language name gives.
constexpr LocaleInfo kLocales[] = {
    {"en_US", 1033, u"English", u".", u",", u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM", 0},
    {"en_GB", 2057, u"English", u".", u",", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"en_AU", 3081, u"English", u".", u",", u"d/MM/yyyy", u"h:mm:ss tt", u"AM", u"PM", 0},
    {"en_CA", 4105, u"English", u".", u",", u"yyyy-MM-dd", u"h:mm:ss tt", u"AM", u"PM", 0},
    {"en_IE", 6153, u"English", u".", u",", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"en_NZ", 5129, u"English", u".", u",", u"d/MM/yyyy", u"h:mm:ss tt", u"AM", u"PM", 0},
    {"zh_CN", 2052, u"Chinese", u".", u",", u"yyyy/M/d", u"H:mm:ss", u"\u4e0a\u5348",
     u"\u4e0b\u5348", 0},
    {"zh_TW", 1028, u"Chinese", u".", u",", u"yyyy/M/d", u"tt hh:mm:ss", u"\u4e0a\u5348",
     u"\u4e0b\u5348", 0},
    {"zh_HK", 3076, u"Chinese", u".", u",", u"d/M/yyyy", u"H:mm:ss", u"\u4e0a\u5348",
     u"\u4e0b\u5348", 0},
    {"zh_SG", 4100, u"Chinese", u".", u",", u"d/M/yyyy", u"tt h:mm:ss", u"\u4e0a\u5348",
     u"\u4e0b\u5348", 0},
    {"zh_MO", 5124, u"Chinese", u".", u",", u"d/M/yyyy", u"H:mm:ss", u"\u4e0a\u5348",
     u"\u4e0b\u5348", 0},
    {"th_TH", 1054, u"Thai", u".", u",", u"d/M/yyyy", u"H:mm:ss", u"AM", u"PM", 543},
    {"es_ES", 3082, u"Spanish", u",", u".", u"dd/MM/yyyy", u"H:mm:ss", u"a. m.", u"p. m.", 0},
    {"es_MX", 2058, u"Spanish", u".", u",", u"dd/MM/yyyy", u"hh:mm:ss tt", u"a. m.", u"p. m.", 0},
    {"es_AR", 11274, u"Spanish", u",", u".", u"d/M/yyyy", u"HH:mm:ss", u"a. m.", u"p. m.", 0},
    {"es_CO", 9226, u"Spanish", u",", u".", u"d/MM/yyyy", u"h:mm:ss tt", u"a. m.", u"p. m.", 0},
    {"es_CL", 13322, u"Spanish", u",", u".", u"dd-MM-yyyy", u"H:mm:ss", u"a. m.", u"p. m.", 0},
    {"es_US", 21514, u"Spanish", u".", u",", u"M/d/yyyy", u"h:mm:ss tt", u"a. m.", u"p. m.", 0},
    {"sk_SK", 1051, u"Slovak", u",", u"\u00a0", u"d. M. yyyy", u"H:mm:ss", u"AM", u"PM", 0},
    {"de_DE", 1031, u"German", u",", u".", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"de_AT", 3079, u"German", u",", u"\u00a0", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"de_CH", 2055, u"German", u".", u"'", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"fr_FR", 1036, u"French", u",", u"\u00a0", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"fr_CA", 3084, u"French", u",", u"\u00a0", u"yyyy-MM-dd", u"HH:mm:ss", u"AM", u"PM", 0},
    {"it_IT", 1040, u"Italian", u",", u".", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"pt_BR", 1046, u"Portuguese", u",", u".", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"pt_PT", 2070, u"Portuguese", u",", u"\u00a0", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"ja_JP", 1041, u"Japanese", u".", u",", u"yyyy/MM/dd", u"H:mm:ss", u"\u5348\u524d",
     u"\u5348\u5f8c", 0},
    {"ko_KR", 1042, u"Korean", u".", u",", u"yyyy-MM-dd", u"tt h:mm:ss", u"\uc624\uc804",
     u"\uc624\ud6c4", 0},
    {"ru_RU", 1049, u"Russian", u",", u"\u00a0", u"dd.MM.yyyy", u"H:mm:ss", u"AM", u"PM", 0},
    {"uk_UA", 1058, u"Ukrainian", u",", u"\u00a0", u"dd.MM.yyyy", u"H:mm:ss", u"AM", u"PM", 0},
    {"pl_PL", 1045, u"Polish", u",", u"\u00a0", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"cs_CZ", 1029, u"Czech", u",", u"\u00a0", u"dd.MM.yyyy", u"H:mm:ss", u"AM", u"PM", 0},
    {"nl_NL", 1043, u"Dutch", u",", u".", u"d-M-yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"sv_SE", 1053, u"Swedish", u",", u"\u00a0", u"yyyy-MM-dd", u"HH:mm:ss", u"AM", u"PM", 0},
    {"fi_FI", 1035, u"Finnish", u",", u"\u00a0", u"d.M.yyyy", u"H:mm:ss", u"AM", u"PM", 0},
    {"da_DK", 1030, u"Danish", u",", u".", u"dd-MM-yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"nb_NO", 1044, u"Norwegian", u",", u"\u00a0", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"el_GR", 1032, u"Greek", u",", u".", u"d/M/yyyy", u"h:mm:ss tt", u"AM", u"PM", 0},
    {"hu_HU", 1038, u"Hungarian", u",", u"\u00a0", u"yyyy. MM. dd.", u"H:mm:ss", u"AM", u"PM", 0},
    {"tr_TR", 1055, u"Turkish", u",", u".", u"d.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"ro_RO", 1048, u"Romanian", u",", u".", u"dd.MM.yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"bg_BG", 1026, u"Bulgarian", u",", u"\u00a0", u"d.M.yyyy", u"H:mm:ss", u"AM", u"PM", 0},
    {"hr_HR", 1050, u"Croatian", u",", u".", u"d.M.yyyy.", u"H:mm:ss", u"AM", u"PM", 0},
    {"sl_SI", 1060, u"Slovenian", u",", u".", u"d. MM. yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"vi_VN", 1066, u"Vietnamese", u",", u".", u"dd/MM/yyyy", u"h:mm:ss tt", u"SA", u"CH", 0},
    {"id_ID", 1057, u"Indonesian", u",", u".", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"ms_MY", 1086, u"Malay", u".", u",", u"d/MM/yyyy", u"h:mm:ss tt", u"PG", u"PTG", 0},
    {"ar_SA", 1025, u"Arabic", u".", u",", u"dd/MM/yy", u"hh:mm:ss tt", u"\u0635", u"\u0645", 0},
    {"he_IL", 1037, u"Hebrew", u".", u",", u"dd/MM/yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
    {"fa_IR", 1065, u"Persian", u"/", u",", u"MM/dd/yyyy", u"hh:mm:ss tt", u"AM", u"PM", 0},
    {"hi_IN", 1081, u"Hindi", u".", u",", u"dd-MM-yyyy", u"HH:mm:ss", u"AM", u"PM", 0},
};

const LocaleInfo& DefaultLocale() {
  return kLocales[0];
}

const LocaleInfo* FindByLcid(LCID lcid) {
  for (const auto& info : kLocales) {
    if (info.lcid == lcid)
      return &info;
  }
  return nullptr;
}

const LocaleInfo& FindByName(std::string_view name) {
  // "zh_CN.UTF-8@variant" -> "zh_CN"; "es" -> the first Spanish entry.
  name = name.substr(0, name.find_first_of(".@"));
  for (const auto& info : kLocales) {
    if (name == info.posix)
      return info;
  }
  const std::string_view language = name.substr(0, name.find('_'));
  if (language != "C" && language != "POSIX") {
    for (const auto& info : kLocales) {
      const std::string_view posix = info.posix;
      if (posix.substr(0, posix.find('_')) == language)
        return info;
    }
  }
  return DefaultLocale();
}

struct LocaleState {
  std::mutex mutex;
  std::optional<std::string> from_test;

  LocaleState() {
    detail::RegisterResetHook([this] {
      std::lock_guard lock(mutex);
      from_test.reset();
    });
  }
};

LocaleState& State() {
  static LocaleState state;
  return state;
}

const LocaleInfo& CurrentLocale() {
  LocaleState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.from_test)
      return FindByName(*state.from_test);
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value)
      return FindByName(value);
  }
  return DefaultLocale();
}

// The locale a call names: the defaults, or an identifier of the table; null when unknown.
const LocaleInfo* Resolve(LCID lcid) {
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == 0) {
    return &CurrentLocale();
  }
  if (lcid == LOCALE_INVARIANT)
    return &DefaultLocale();
  const LocaleInfo* info = FindByLcid(lcid);
  if (!info)
    SetLastError(ERROR_INVALID_PARAMETER);
  return info;
}

int CopyResult(const std::u16string& text, LPWSTR out, int size) {
  if (size < 0 || (size > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int needed = static_cast<int>(text.size()) + 1;
  if (size == 0)
    return needed;
  if (size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.c_str(), needed * sizeof(char16_t));
  return needed;
}

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string Number(int value, int digits) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < digits)
    text.insert(text.begin(), '0');
  return Ascii(text);
}

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};
constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// Day of the week (0 = Sunday) of a Gregorian date.
int DayOfWeek(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                      std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<int>(weekday{days}.c_encoding());
}

bool IsValidDate(const SYSTEMTIME& t) {
  using namespace std::chrono;
  return t.wYear >= 1601 && t.wYear <= 30827 &&
         year_month_day{year{t.wYear}, month{t.wMonth}, day{t.wDay}}.ok();
}

bool IsValidTime(const SYSTEMTIME& t) {
  return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

// Expands a date or time picture. Letters repeat to pick a form; text in single quotes is
// copied ('' is a quote); other characters are copied.
std::u16string Expand(std::u16string_view picture, const SYSTEMTIME& t, const LocaleInfo& locale,
                      DWORD time_flags) {
  std::u16string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    if (c == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
      out.push_back(u'\'');
      i += 2;
      continue;
    }
    if (c == u'\'') {
      ++i;
      while (i < picture.size()) {
        if (picture[i] == u'\'') {
          if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
            out.push_back(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out.push_back(picture[i++]);
      }
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c)
      ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case u'd':
        if (n <= 2) {
          out += Number(t.wDay, n);
        } else {
          const char* name = kDays[DayOfWeek(t.wYear, t.wMonth, t.wDay)];
          out += Ascii(n == 3 ? std::string(name, 3) : name);
        }
        break;
      case u'M':
        if (n <= 2) {
          out += Number(t.wMonth, n);
        } else {
          const char* name = kMonths[t.wMonth - 1];
          out += Ascii(n == 3 ? std::string(name, 3) : name);
        }
        break;
      case u'y': {
        const int year = t.wYear + locale.year_offset;
        if (n <= 2) {
          out += Number(year % 100, n);
        } else {
          out += Number(year, 4);
        }
        break;
      }
      case u'g':
        out += locale.year_offset ? u"\u0e1e.\u0e28." : u"A.D.";
        break;
      case u'h':
      case u'H': {
        const bool twelve = c == u'h' && !(time_flags & TIME_FORCE24HOURFORMAT);
        int hour = t.wHour;
        if (twelve)
          hour = hour % 12 == 0 ? 12 : hour % 12;
        out += Number(hour, n >= 2 ? 2 : 1);
        break;
      }
      case u'm':
        out += Number(t.wMinute, n >= 2 ? 2 : 1);
        break;
      case u's':
        out += Number(t.wSecond, n >= 2 ? 2 : 1);
        break;
      case u't':
        if (!(time_flags & TIME_NOTIMEMARKER)) {
          const std::u16string marker = t.wHour < 12 ? locale.am : locale.pm;
          out += n == 1 ? marker.substr(0, 1) : marker;
        }
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

// Removes the minutes or seconds (with the separator before them) from a time picture.
std::u16string TrimTimePicture(std::u16string picture, DWORD flags) {
  auto remove_field = [&](char16_t letter) {
    std::size_t at = picture.find(letter);
    if (at == std::u16string::npos)
      return;
    std::size_t end = at;
    while (end < picture.size() && picture[end] == letter)
      ++end;
    std::size_t start = at;
    while (start > 0 &&
           std::u16string_view(u"hHmst' ").find(picture[start - 1]) == std::u16string_view::npos) {
      --start;
    }
    picture.erase(start, end - start);
  };
  if (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS))
    remove_field(u's');
  if (flags & TIME_NOMINUTESORSECONDS)
    remove_field(u'm');
  return picture;
}

}  // namespace

LCID GetSystemDefaultLCID() {
  return CurrentLocale().lcid;
}
LCID GetUserDefaultLCID() {
  return CurrentLocale().lcid;
}
LANGID GetSystemDefaultLangID() {
  return LANGIDFROMLCID(GetSystemDefaultLCID());
}
LANGID GetUserDefaultLangID() {
  return LANGIDFROMLCID(GetUserDefaultLCID());
}

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  const LocaleInfo* locale = Resolve(Locale);
  if (!locale)
    return 0;
  const std::string posix = locale->posix;
  std::u16string value;
  switch (LCType) {
    case LOCALE_SDECIMAL:
      value = locale->decimal;
      break;
    case LOCALE_STHOUSAND:
      value = locale->thousand;
      break;
    case LOCALE_SSHORTDATE:
      value = locale->short_date;
      break;
    case LOCALE_STIMEFORMAT:
      value = locale->time_format;
      break;
    case LOCALE_S1159:
      value = locale->am;
      break;
    case LOCALE_S2359:
      value = locale->pm;
      break;
    case LOCALE_SENGLANGUAGE:
      value = locale->english_name;
      break;
    case LOCALE_SISO639LANGNAME:
      value = Ascii(posix.substr(0, 2));
      break;
    case LOCALE_SISO3166CTRYNAME:
      value = Ascii(posix.substr(3));
      break;
    case LOCALE_ILANGUAGE: {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "%04x", LANGIDFROMLCID(locale->lcid));
      value = Ascii(hex);
      break;
    }
    case LOCALE_IDEFAULTANSICODEPAGE:
      value = Ascii(std::to_string(detail::AnsiCodePageForLocale(posix)));
      break;
    default:
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
  }
  return CopyResult(value, lpLCData, cchData);
}

int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
  int needed = GetLocaleInfoW(Locale, LCType, nullptr, 0);
  if (needed == 0)
    return 0;
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  GetLocaleInfoW(Locale, LCType, wide.data(), needed);
  wide.pop_back();
  const std::string bytes = WideToMultiByte(wide, CP_ACP);
  if (cchData < 0 || (cchData > 0 && !lpLCData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (cchData == 0)
    return static_cast<int>(bytes.size()) + 1;
  if (cchData < static_cast<int>(bytes.size()) + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpLCData, bytes.c_str(), bytes.size() + 1);
  return static_cast<int>(bytes.size()) + 1;
}

int GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat,
                   LPWSTR lpDateStr, int cchDate) {
  const LocaleInfo* locale = Resolve(Locale);
  if (!locale)
    return 0;
  if (lpFormat && (dwFlags & (DATE_SHORTDATE | DATE_LONGDATE))) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  SYSTEMTIME date;
  if (lpDate) {
    date = *lpDate;
  } else {
    GetLocalTime(&date);
  }
  if (!IsValidDate(date)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string picture =
      lpFormat ? std::u16string(lpFormat)
               : (dwFlags & DATE_LONGDATE ? u"dddd, MMMM d, yyyy" : locale->short_date);
  return CopyResult(Expand(picture, date, *locale, 0), lpDateStr, cchDate);
}

int GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat,
                   LPWSTR lpTimeStr, int cchTime) {
  const LocaleInfo* locale = Resolve(Locale);
  if (!locale)
    return 0;
  SYSTEMTIME time;
  if (lpTime) {
    time = *lpTime;
  } else {
    GetLocalTime(&time);
  }
  if (!IsValidTime(time)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string picture =
      TrimTimePicture(lpFormat ? std::u16string(lpFormat) : locale->time_format, dwFlags);
  return CopyResult(Expand(picture, time, *locale, dwFlags), lpTimeStr, cchTime);
}

namespace {

void FillSystemTime(const struct tm& parts, int milliseconds, SYSTEMTIME* out) {
  out->wYear = static_cast<WORD>(parts.tm_year + 1900);
  out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  out->wDay = static_cast<WORD>(parts.tm_mday);
  out->wHour = static_cast<WORD>(parts.tm_hour);
  out->wMinute = static_cast<WORD>(parts.tm_min);
  out->wSecond = static_cast<WORD>(parts.tm_sec);
  out->wMilliseconds = static_cast<WORD>(milliseconds);
}

void Now(bool local, SYSTEMTIME* out) {
  if (!out)
    return;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct tm parts;
  if (local) {
    ::localtime_r(&now.tv_sec, &parts);
  } else {
    ::gmtime_r(&now.tv_sec, &parts);
  }
  FillSystemTime(parts, static_cast<int>(now.tv_nsec / 1000000), out);
}

}  // namespace

void GetLocalTime(SYSTEMTIME* lpSystemTime) {
  Now(true, lpSystemTime);
}
void GetSystemTime(SYSTEMTIME* lpSystemTime) {
  Now(false, lpSystemTime);
}

namespace testing {

void SetSystemLocale(const std::string& posix_locale) {
  LocaleState& state = State();
  std::lock_guard lock(state.mutex);
  state.from_test = posix_locale;
}

}  // namespace testing

}  // namespace win
