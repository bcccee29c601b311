// A top-level test window that hosts system controls and records what they tell it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/text/text.h"
#include "platform/window/window.h"

namespace win::testing {

struct Notification {
  HWND from = nullptr;
  WORD code = 0;
  bool operator==(const Notification&) const = default;
};

class ControlHostTest : public LayerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A child of the host at (x, y) in its client area, with the test font.
  HWND CreateChild(LPCWSTR class_name, DWORD style, DWORD ex_style, RECT r, int id = 7,
                   LPCWSTR text = u"");
  // The test font: 16-pixel cells, every character 8 pixels wide, boxes 7 x 12 from the cell's
  // top; line height 16.
  HFONT TestFont() const { return font_; }
  // A point of a window's client area in screen coordinates.
  static POINT ScreenPoint(HWND hwnd, int x, int y);

  std::u16string TextOf(HWND hwnd) const;
  std::pair<DWORD, DWORD> Selection(HWND hwnd) const;

  HWND host_ = nullptr;
  HFONT font_ = nullptr;

 public:
  // WM_COMMAND notifications the host received, in order.
  static std::vector<Notification>& Notifications();
  // Called for every message the host gets before it answers; a true return ends the message
  // with *result.
  static std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>& HostHook();
};

}  // namespace win::testing
