/*
 * Checks a request to open something and hands it to the desktop's opener as a single argument.
 * Both entry points turn their texts into UTF-16 and call Open, which tells an address from a path
 * by its scheme, refuses what it does not support, and builds the argument vector. While recording
 * is on, that vector is stored under the recording's mutex in place of being run. Results are
 * small integers in an HINSTANCE, with the last error set alongside.
 */
#include "platform/shell/shell_execute.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "platform/shell/shell_recording.h"
#include "platform/shell/spawn.h"
#include "platform/system/address_encoding.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/system/path_text.h"
#include "platform/system/startup_info.h"

namespace win {

namespace {

constexpr char kOpener[] = "xdg-open";

// The handle is just a number in pointer form, never to be dereferenced; callers compare it with
// 32.
HINSTANCE Result(int code) {
  return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

HINSTANCE Refuse(int code, DWORD error) {
  SetLastError(error);
  return Result(code);
}

// The length is checked first, so only four-unit texts are copied and lowered. Just A to Z are
// folded, independent of the locale: "OPEN" becomes "open".
bool IsOpenVerb(std::u16string_view verb) {
  if (verb.empty())
    return true;
  if (verb.size() != 4)
    return false;
  std::u16string lower(verb);
  for (auto& c : lower) {
    if (c >= u'A' && c <= u'Z')
      c += 32;
  }
  return lower == u"open";
}

// The scheme of an address ("https" of "https://..."), or empty when the text has none.
std::string SchemeOf(const std::string& text) {
  const std::size_t colon = text.find(':');
  // A colon at index 0 or 1 makes no scheme, so "c:notes" is taken as a path.
  if (colon == std::string::npos || colon < 2)
    return {};
  if (!std::isalpha(static_cast<unsigned char>(text[0])))
    return {};
  // A slash before the colon ends the search: "notes/a:b" is a path. "notes:a", however, has the
  // scheme "notes" and is refused by Open even if such a file exists; "./notes:a" gets round that.
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
      return {};
  }
  std::string scheme = text.substr(0, colon);
  for (auto& c : scheme)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// An http or https address with a host after "//".
bool IsWebAddress(const std::string& text, const std::string& scheme) {
  if (scheme != "http" && scheme != "https")
    return false;
  const std::size_t rest = scheme.size() + 1;
  return text.compare(rest, 2, "//") == 0 && text.size() > rest + 2 && text[rest + 2] != '/';
}

// The buffer is cut at the NUL getcwd wrote; without that the padding would end up inside the
// path. A folder that cannot be read, or is too long for the buffer, gives "/".
std::string CurrentFolder() {
  std::string folder(4096, '\0');
  if (!::getcwd(folder.data(), folder.size()))
    return "/";
  folder.resize(folder.find('\0'));
  return folder;
}

// The order of checks decides which error wins: verb, empty file, then address or path. The
// parameters and show state go no further than the recording.
HINSTANCE Open(HWND, std::u16string_view verb, const std::u16string& file,
               const std::u16string& parameters, const std::u16string& directory, int show) {
  if (!IsOpenVerb(verb))
    return Refuse(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  if (file.empty())
    return Refuse(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  std::string target = WideToMultiByte(file, CP_UTF8);
  const std::string scheme = SchemeOf(target);
  if (!scheme.empty()) {
    if (!IsWebAddress(target, scheme))
      return Refuse(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    // Spaces, line breaks and the like reach the opener encoded, as the browser control sends
    // them: an opener that takes its argument apart never sees them bare.
    target = detail::EncodeForRequest(target);
  } else {
    // A path: made absolute, so the opener can never read it as an option.
    if (target[0] != '/') {
      const std::string base =
          directory.empty() ? CurrentFolder() : WideToMultiByte(directory, CP_UTF8);
      target = base + (base.ends_with('/') ? "" : "/") + target;
    }
    // stat follows symbolic links, so a link to a regular file passes and a dangling one counts as
    // missing.
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
      // Tells a missing file from a missing folder. For "/a/b/c.txt" the second stat looks at
      // "/a/b/": if that fails the path is wrong, else just the file is absent. errno is read
      // before that call can change it.
      const bool folder_missing = errno == ENOTDIR || [&] {
        struct stat parent;
        const std::string folder = target.substr(0, target.find_last_of('/') + 1);
        return ::stat(folder.c_str(), &parent) != 0;
      }();
      return folder_missing ? Refuse(SE_ERR_PNF, ERROR_PATH_NOT_FOUND)
                            : Refuse(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    }
    if (!S_ISREG(st.st_mode))
      return Refuse(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  }

  detail::SpawnRequest request;
  request.program = kOpener;
  request.search_path = true;
  request.argv = {kOpener, target};
  auto& recording = detail::TheShellRecording();
  {
    // Reached after the checks, so a refusal is the same with recording on or off. The block ends
    // the lock before a real spawn.
    std::lock_guard lock(recording.mutex);
    if (recording.recording) {
      recording.opens.push_back(
          {std::u16string(verb), file, parameters, directory, show, request.argv});
      SetLastError(ERROR_SUCCESS);
      return Result(42);
    }
  }
  int error = 0;
  // The returned state is dropped at once; the thread waiting for the child holds its own share.
  // Success therefore means the opener started, not that it managed to open the target. ENOENT
  // means no opener was found, reported as a missing association.
  if (!detail::SpawnChild(request, nullptr, &error)) {
    return error == ENOENT ? Refuse(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION)
                           : Refuse(SE_ERR_OOM, detail::ErrorFromErrno(error));
  }
  SetLastError(ERROR_SUCCESS);
  return Result(42);
}

// Null becomes empty here, so Open has one case to handle for an argument left out.
std::u16string Wide(LPCWSTR text) {
  return text ? std::u16string(text) : std::u16string();
}
std::u16string FromAnsi(LPCSTR text) {
  return text ? MultiByteToWide(text, CP_ACP) : std::u16string();
}

}  // namespace

HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd) {
  return Open(hwnd, Wide(lpOperation), Wide(lpFile), Wide(lpParameters), Wide(lpDirectory),
              nShowCmd);
}

HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd) {
  return Open(hwnd, FromAnsi(lpOperation), FromAnsi(lpFile), FromAnsi(lpParameters),
              FromAnsi(lpDirectory), nShowCmd);
}

}  // namespace win
