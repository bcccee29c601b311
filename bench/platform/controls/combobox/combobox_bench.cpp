// A ComboBoxEx with 500 items: filling it, and dropping the list down and closing it again
// (with the paint of the list in between).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/controls/combobox/combobox.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

using namespace win;

constexpr int kItems = 500;

// Both ends of a scene reset the shared layer, so two scenes must not be alive at once.
struct Scene {
  HWND parent = nullptr;
  HWND ex = nullptr;
  std::vector<std::u16string> texts;

  Scene() {
    win::testing::ResetLayer();
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_USEREX_CLASSES;
    InitCommonControlsEx(&init);
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ComboBenchParent";
    RegisterClassExW(&wc);
    parent = CreateWindowExW(0, u"ComboBenchParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                             500, 400, nullptr, nullptr, nullptr, nullptr);
    // By the Win32 rule the height of a drop-down combo box, 300 here, takes in the dropped list
    // and not just the closed field.
    ex = CreateWindowExW(0, WC_COMBOBOXEXW, nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10,
                         10, 250, 300, parent, nullptr, nullptr, nullptr);
    for (int i = 0; i < kItems; ++i)
      texts.push_back(u"Language number " +
                      std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" " +
                      std::u16string(static_cast<std::size_t>(i % 7 + 1), u'x'));
    win::testing::PumpMessages();
  }
  ~Scene() { win::testing::ResetLayer(); }

  // Empties the box first, so repeated calls end with 500 items instead of piling up.
  void Fill() {
    SendMessageW(ex, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& text : texts) {
      COMBOBOXEXITEMW item;
      item.mask = CBEIF_TEXT;
      // -1 appends, which keeps the items in the order of texts.
      item.iItem = -1;
      // The field is a non-const pointer, hence the cast; the insertion only reads the text.
      item.pszText = const_cast<LPWSTR>(text.c_str());
      SendMessageW(ex, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
};

void BM_Fill500(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.Fill();
    benchmark::DoNotOptimize(SendMessageW(scene.ex, CB_GETCOUNT, 0, 0));
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Fill500);

// Opens the list in the middle of the items, paints it, and closes it.
void BM_DropDown500(benchmark::State& state) {
  Scene scene;
  scene.Fill();
  // Selects item 250, so that the list has a selection far from either end to open at.
  SendMessageW(scene.ex, CB_SETCURSEL, kItems / 2, 0);
  for (auto _ : state) {
    SendMessageW(scene.ex, CB_SHOWDROPDOWN, TRUE, 0);
    // Handles the messages the opening left behind, the list's paint among them, before it is
    // closed; without this the paint could drop out of the measured time.
    win::testing::PumpMessages();
    SendMessageW(scene.ex, CB_SHOWDROPDOWN, FALSE, 0);
    win::testing::PumpMessages();
  }
}
BENCHMARK(BM_DropDown500)->Unit(benchmark::kMicrosecond);

}  // namespace
