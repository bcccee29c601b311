/*
 * Carries an OPENFILENAMEW through a file dialog and back. ShowFileDialog checks the record,
 * copies it into a FileDialogRequest, has AskFileDialog obtain an answer, and lets StoreChoice
 * write that answer into the caller's buffers. The extended error is set on each path, so a
 * program can tell a cancel (FALSE with 0) from a failure. The open and save entry points differ
 * just in the Kind they pass.
 */
#include "platform/dialogs/file_dialog.h"

#include <algorithm>
#include <string>

#include "platform/dialogs/common_dialog_internal.h"
#include "platform/dialogs/file_choice.h"
#include "platform/system/files.h"
#include "platform/system/module.h"
#include "platform/window/window.h"

namespace win {

namespace {

using detail::ChosenFiles;
using detail::FolderOf;
using detail::NameStart;
using Kind = FileDialogRequest::Kind;

std::u16string TextOf(LPCWSTR text) {
  return text ? std::u16string(text) : std::u16string();
}

// Description and pattern pairs up to the empty entry; a description without a pattern is left
// out.
std::vector<FileFilter> ParseFilters(LPCWSTR filter) {
  // "Text\0*.txt\0\0" gives one pair: the pointer moves 5 characters past the description, then 6
  // past the pattern, and stops at the empty entry. That closing entry is required, as nothing
  // else bounds the reading. A null filter gives an empty list.
  std::vector<FileFilter> filters;
  while (filter && *filter) {
    FileFilter entry;
    entry.description = filter;
    filter += entry.description.size() + 1;
    if (!*filter)
      break;
    entry.pattern = filter;
    filter += entry.pattern.size() + 1;
    filters.push_back(std::move(entry));
  }
  return filters;
}

DWORD CheckRecord(const OPENFILENAMEW* ofn) {
  // Comes first because the later checks read through the pointer and the rest of the code writes
  // to lpstrFile[0].
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
    return CDERR_INITIALIZATION;
  if (ofn->lStructSize != sizeof(OPENFILENAMEW) &&
      ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
    return CDERR_STRUCTSIZE;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && !ofn->hInstance)
    return CDERR_NOHINSTANCE;
  if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook)
    return CDERR_NOHOOK;
  if (ofn->hwndOwner && !IsWindow(ofn->hwndOwner))
    return CDERR_DIALOGFAILURE;
  return 0;
}

FileDialogRequest MakeRequest(const OPENFILENAMEW& ofn, Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.owner = ofn.hwndOwner;
  request.title = TextOf(ofn.lpstrTitle);
  if (request.title.empty())
    request.title = kind == Kind::kOpen ? u"Open" : u"Save As";
  request.filters = ParseFilters(ofn.lpstrFilter);
  const DWORD count = static_cast<DWORD>(request.filters.size());
  // An index of 0 or beyond the list falls back to the first filter; without filters the request
  // keeps its initial value.
  if (count > 0)
    request.filter_index =
        ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= count ? ofn.nFilterIndex : 1;
  request.initial_dir = TextOf(ofn.lpstrInitialDir);
  const WCHAR* begin = ofn.lpstrFile;
  // The search for the NUL is bounded by the buffer's size, so a buffer without one is taken whole
  // and not read past its end.
  request.initial_file.assign(begin, std::find(begin, begin + ofn.nMaxFile, u'\0'));
  request.default_ext = TextOf(ofn.lpstrDefExt);
  request.flags = ofn.Flags;
  request.max_file = ofn.nMaxFile;
  return request;
}

bool SameWithoutCase(std::u16string_view a, std::u16string_view b) {
  // Folds the ASCII letters; other characters must be equal.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

void StoreOffsets(OPENFILENAMEW* ofn, const std::u16string& path) {
  const std::size_t name = NameStart(path);
  const std::size_t dot = path.rfind(u'.');
  ofn->nFileOffset = static_cast<WORD>(name);
  // For "/d/a.txt" the name starts at 3 and the extension at 5. In "/d.x/a" the last dot belongs
  // to the folder, so the offset is the path's length, 6. A name that ends in its dot gets 0.
  if (dot == std::u16string::npos || dot < name)
    ofn->nFileExtension = static_cast<WORD>(path.size());  // at the final NUL
  else if (dot + 1 == path.size())
    ofn->nFileExtension = 0;
  else
    ofn->nFileExtension = static_cast<WORD>(dot + 1);

  // Cleared first because the flag may be left from an earlier call with the same record. With the
  // default "txt", "a.TXT" leaves it clear and "a.c" sets it.
  ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
  if (ofn->lpstrDefExt) {
    const std::u16string_view extension =
        ofn->nFileExtension ? std::u16string_view(path).substr(ofn->nFileExtension) : u"";
    if (!SameWithoutCase(extension, ofn->lpstrDefExt))
      ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  }
}

void StoreTitle(OPENFILENAMEW* ofn, std::u16string_view name) {
  if (!ofn->lpstrFileTitle || ofn->nMaxFileTitle == 0)
    return;
  // A name that is too long is cut without an error: room for 8 characters keeps 7 and the NUL.
  // The test for 0 above keeps the subtraction from wrapping.
  const std::size_t length = std::min<std::size_t>(name.size(), ofn->nMaxFileTitle - 1);
  std::copy_n(name.begin(), length, ofn->lpstrFileTitle);
  ofn->lpstrFileTitle[length] = u'\0';
}

// Puts the chosen files into the record; returns the extended error (0 when they fit).
DWORD StoreChoice(OPENFILENAMEW* ofn, const FileDialogRequest& request,
                  const FileDialogAnswer& answer) {
  // Needs at least one file, as front() is used below; ShowFileDialog calls it with a non-empty
  // answer.
  const auto files = ChosenFiles(request, answer);
  std::u16string buffer;
  if (files.size() == 1) {
    buffer = files.front();
    buffer += u'\0';
  } else {
    // Several files share one folder, written once: "/d\0a.txt\0b.txt\0\0". The extra NUL marks
    // the end of the list.
    buffer = FolderOf(files.front()) + u'\0';
    for (const auto& file : files)
      buffer += file.substr(NameStart(file)) + u'\0';
    buffer += u'\0';
  }
  // The size counts the NULs, so "/d/a.txt" needs 9. When it does not fit, the first character
  // receives the needed size, capped to what a WCHAR holds, and the rest of the record stays as it
  // was.
  if (buffer.size() > ofn->nMaxFile) {
    ofn->lpstrFile[0] = static_cast<WCHAR>(std::min<std::size_t>(buffer.size(), 0xFFFF));
    return FNERR_BUFFERTOOSMALL;
  }
  std::copy(buffer.begin(), buffer.end(), ofn->lpstrFile);
  if (files.size() == 1) {
    StoreOffsets(ofn, files.front());
    StoreTitle(ofn, std::u16string_view(files.front()).substr(NameStart(files.front())));
  } else {
    // The first name follows the folder and its NUL, at 3 for "/d".
    ofn->nFileOffset = static_cast<WORD>(FolderOf(files.front()).size() + 1);
    ofn->nFileExtension = 0;
  }
  // For a save dialog, or with the box hidden, the caller's read-only flag is left alone.
  if (request.kind == Kind::kOpen && !(request.flags & OFN_HIDEREADONLY)) {
    ofn->Flags &= ~OFN_READONLY;
    if (answer.read_only)
      ofn->Flags |= OFN_READONLY;
  }
  const DWORD count = static_cast<DWORD>(request.filters.size());
  // An answer without a valid filter index reports the filter the dialog started with.
  if (count > 0)
    ofn->nFilterIndex = answer.filter_index >= 1 && answer.filter_index <= count
                            ? answer.filter_index
                            : request.filter_index;
  return 0;
}

BOOL ShowFileDialog(OPENFILENAMEW* ofn, Kind kind) {
  if (const DWORD error = CheckRecord(ofn)) {
    detail::SetCommDlgExtendedError(error);
    return FALSE;
  }
  FileDialogRequest request = MakeRequest(*ofn, kind);
  // Both callbacks judge an answer by returning text, empty meaning that it may stand. The
  // question about replacing is separate from the checks because it talks to the user.
  const FileDialogAnswer answer = detail::AskFileDialog(
      request,
      [&request](const FileDialogAnswer& a) { return detail::FileChoiceProblem(request, a); },
      [&request](const FileDialogAnswer& a) {
        return detail::ConfirmReplacing(request.owner, request, a) ? std::u16string()
                                                                   : u"The file was not replaced.";
      });
  DWORD error = answer.error;
  // A choice that does not fit the buffer becomes an error here, before the result is worked out,
  // so the return value, the extended error and the recorded outcome agree.
  if (!error && !answer.files.empty())
    error = StoreChoice(ofn, request, answer);
  const BOOL result = !error && !answer.files.empty();
  detail::SetCommDlgExtendedError(error);
  detail::RecordFileDialog(request, result, error);
  return result;
}

}  // namespace

BOOL GetOpenFileNameW(OPENFILENAMEW* lpofn) {
  return ShowFileDialog(lpofn, Kind::kOpen);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* lpofn) {
  return ShowFileDialog(lpofn, Kind::kSave);
}

}  // namespace win
