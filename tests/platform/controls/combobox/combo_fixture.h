// A parent window that records what a ComboBoxEx tells it, and helpers to reach its parts.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/combobox/combobox.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace combo_test {

using namespace win;

struct Event {
  std::string name;  // "selchange", "dropdown", ... "beginedit", "endedit"
  HWND sender = nullptr;
  int id = 0;
};

struct EndEditRecord {
  bool changed = false;
  int new_selection = 0;
  std::u16string text;
  int why = 0;
  bool ansi = false;
};

struct ParentLog {
  std::vector<Event> events;
  std::vector<EndEditRecord> end_edits;
  std::vector<HWND> ctlcolor_lists;  // lParam of each WM_CTLCOLORLISTBOX the ComboBoxEx got
  HBRUSH list_brush = nullptr;       // answer to WM_CTLCOLORLISTBOX when set
  LRESULT mouse_activate = 0;        // answer to WM_MOUSEACTIVATE when not 0
  // Called on WM_CTLCOLORLISTBOX, after recording.
  void (*on_ctlcolor)(HWND list) = nullptr;
  // Called on each WM_COMMAND, after recording.
  void (*on_command)(WORD code) = nullptr;

  std::vector<std::string> Names() const;
};

ParentLog& Log();

class ComboTest : public win::testing::LayerTest {
 public:
  void SetUp() override;

  HWND MakeCombo(DWORD cbs_style, int width = 200, int height = 200);
  int Insert(const std::u16string& text, int index = -1);
  HWND Combo() const;
  HWND Edit() const;
  // The list window, known from the WM_CTLCOLORLISTBOX it sent.
  HWND List() const;
  RECT ScreenRect(HWND hwnd) const;
  POINT FieldPoint() const;       // inside the field's text area
  POINT ButtonPoint() const;      // on the drop button
  POINT RowPoint(int row) const;  // on a row of the shown list
  int Selection() const;
  bool Dropped() const;

  HWND parent_ = nullptr;
  HWND ex_ = nullptr;
  static constexpr int kId = 42;
};

}  // namespace combo_test
