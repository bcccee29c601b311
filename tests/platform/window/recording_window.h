// Test support: a window class whose procedure records every message it gets, and a fixture
// that registers it.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace win::testing {

struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

class RecordingWindowTest : public LayerTest {
 protected:
  static constexpr const char16_t* kClass = u"Recorder";
  static constexpr const char16_t* kPlainClass = u"PlainRecorder";  // without CS_DBLCLKS

  void SetUp() override;
  void TearDown() override;

  HWND Create(DWORD style, RECT rect, HWND parent = nullptr, DWORD ex_style = 0,
              const char16_t* cls = kClass, int id = 0);
  HWND CreateTopLevel(RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex_style = 0) {
    return Create(style, rect, nullptr, ex_style);
  }
  HWND CreateChild(HWND parent, RECT rect, DWORD style = WS_CHILD | WS_VISIBLE, int id = 0) {
    return Create(style, rect, parent, 0, kClass, id);
  }

  // Recorded messages, optionally only those in `filter`.
  std::vector<Recorded> Log() const;
  std::vector<UINT> Messages(HWND hwnd) const;  // messages of one window, in order
  std::vector<UINT> Messages(const std::vector<UINT>& only) const;
  void ClearLog();
  int Count(HWND hwnd, UINT msg) const;
};

// Message names for readable failure output.
std::string MessageName(UINT msg);
std::string Describe(const std::vector<UINT>& messages);

}  // namespace win::testing
