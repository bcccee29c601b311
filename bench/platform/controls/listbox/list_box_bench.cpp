// A ListBox of 2000 rows: filling it in order and sorted, and painting a screenful.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/controls/listbox/list_box.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

using namespace win;

constexpr int kRows = 2000;

struct Scene {
  HWND parent = nullptr;
  std::vector<std::u16string> texts;

  Scene() {
    testing::ResetLayer();
    detail::RegisterListBoxClass();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ListBenchParent";
    RegisterClassExW(&wc);
    parent = CreateWindowExW(0, u"ListBenchParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                             500, 400, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
      // Scattered first letters, so that sorting moves rows about.
      const int key = (i * 7919) % kRows;
      // 7919 and 2000 share no factor, so key takes each value from 0 to 1999 once. Row 1 has key
      // 1919 and reads "v file xxx.txt". Only 234 texts differ (26 letters by 9 lengths), so
      // sorting also meets equal rows.
      texts.push_back(std::u16string(1, static_cast<char16_t>(u'a' + key % 26)) + u" file " +
                      std::u16string(static_cast<std::size_t>(key % 9 + 1), u'x') + u".txt");
    }
    testing::PumpMessages();
  }
  ~Scene() { testing::ResetLayer(); }

  // Makes a new list on each call and hands it to the caller to destroy; style alone decides
  // between appending and sorting.
  HWND Fill(DWORD style) {
    HWND list =
        CreateWindowExW(0, kListBoxClassName, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 10,
                        10, 300, 300, parent, nullptr, nullptr, nullptr);
    for (const std::u16string& text : texts)
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return list;
  }
};

// The time includes creating and destroying the list, not only adding its rows.
void BM_Fill2000InOrder(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    DestroyWindow(scene.Fill(0));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fill2000InOrder)->Unit(benchmark::kMillisecond);

void BM_Fill2000Sorted(benchmark::State& state) {
  Scene scene;
  for (auto _ : state)
    DestroyWindow(scene.Fill(LBS_SORT));
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Fill2000Sorted)->Unit(benchmark::kMillisecond);

void BM_PaintAScreenful(benchmark::State& state) {
  Scene scene;
  HWND list = scene.Fill(0);
  // Gets the first paint done before the timing starts.
  testing::PumpMessages();
  int top = 0;
  for (auto _ : state) {
    // Moves on 17 rows each time, wrapping at 1980 (1972 is followed by 9), so the top row differs
    // from the one before and UpdateWindow has something to paint. The highest top, 1979, still
    // has 21 rows from there to the end.
    top = (top + 17) % (kRows - 20);
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    UpdateWindow(list);
  }
}
BENCHMARK(BM_PaintAScreenful)->Unit(benchmark::kMicrosecond);

}  // namespace
