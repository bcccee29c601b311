// What a file or font dialog shows and what the user does in it, as the test responder and a
// display backend see them.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace win {

struct FileFilter {
  std::u16string description;  // "Text (*.TXT)"
  std::u16string pattern;      // "*.TXT;*.log"
};

struct FileDialogRequest {
  enum class Kind { kOpen, kSave };
  Kind kind = Kind::kOpen;
  HWND owner = nullptr;
  std::u16string title;  // the title shown ("Open" or "Save As" when none was given)
  std::vector<FileFilter> filters;
  DWORD filter_index = 0;  // the filter selected at the start, counted from 1; 0 without filters
  std::u16string initial_dir;
  std::u16string initial_file;  // the name offered in the file name field
  std::u16string default_ext;
  DWORD flags = 0;         // the OFN_ flags as given
  DWORD max_file = 0;      // size of the caller's file buffer in characters
  int asked = 0;           // how often the responder was asked about this dialog before
  std::u16string problem;  // why the previous answer was not taken (a missing file...), or empty
};

// The user's action: choose files (full paths), cancel, or a failure of the dialog itself.
struct FileDialogAnswer {
  std::vector<std::u16string> files;  // empty: cancelled
  DWORD filter_index = 0;             // the filter selected at the end; 0 keeps the first one
  DWORD error = 0;                    // non-zero: the dialog fails with this extended error
  bool read_only = false;  // the open dialog's read-only box (shown without OFN_HIDEREADONLY)

  static FileDialogAnswer Choose(std::u16string path, DWORD filter_index = 0) {
    return {{std::move(path)}, filter_index, 0};
  }
  static FileDialogAnswer ChooseSeveral(std::vector<std::u16string> paths) {
    return {std::move(paths), 0, 0};
  }
  static FileDialogAnswer Cancel() { return {}; }
  static FileDialogAnswer Fail(DWORD error) { return {{}, 0, error}; }
};

// A font as the font dialog offers and returns it.
struct FontChoice {
  std::u16string face;
  INT point_size = 0;  // tenths of a point
  LONG weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  BYTE charset = 0;
  COLORREF color = 0;
};

struct FontDialogRequest {
  HWND owner = nullptr;
  DWORD flags = 0;     // the CF_ flags as given
  FontChoice initial;  // from the caller's LOGFONT with CF_INITTOLOGFONTSTRUCT, else empty
  INT size_min = 0;    // points; both 0 without CF_LIMITSIZE
  INT size_max = 0;
  int asked = 0;
  std::u16string problem;
};

struct FontDialogAnswer {
  bool cancelled = false;
  DWORD error = 0;  // non-zero: the dialog fails with this extended error
  FontChoice choice;

  static FontDialogAnswer Choose(FontChoice choice) { return {false, 0, std::move(choice)}; }
  static FontDialogAnswer Cancel() { return {true, 0, {}}; }
  static FontDialogAnswer Fail(DWORD error) { return {false, error, {}}; }
};

}  // namespace win
