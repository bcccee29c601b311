// The command bar control at work: a press on a menu title until its menu is painted, one
// pointer move of hot tracking over a bar of 20 items, a shortcut key found among 61 buttons and
// dispatched, on a form with the translator's menu sizes; and a menu with a caption as long as a
// server may send, shown at a point.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "commandbar/control/menu_mode.h"
#include "commandbar/control/pelk_command_bar.h"
#include "commandbar/model/command_bar_int.h"
#include "framework/forms/form.h"
#include "platform/testing/testing.h"
#include "tests/support/process_memory.h"

namespace {

using namespace commandbar;

class BenchForm : public framework::Form {
 public:
  BenchForm() : Form(u"frmBench") {
    SetBorderStyle(framework::FormBorderStyle::kNone);
    Move(100 * 15.0, 100 * 15.0, 900 * 15.0, 500 * 15.0);
  }
};

std::u16string Key(const char16_t* prefix, int n) {
  const std::string digits = std::to_string(n);
  return prefix + std::u16string(digits.begin(), digits.end());
}

// A form with a main menu bar of six titles over 55 menu items (61 buttons; the model adds its
// six chevron buttons) and, with `tools`, a tool bar of 20 more buttons bound to a second
// control; menu instances are loaded on request.
struct MenuForm {
  explicit MenuForm(bool tools = false) {
    win::testing::ResetLayer();
    form = std::make_shared<BenchForm>();
    form->Show();
    menu_bar = &AddBar();
    menu_bar->SetAlign(framework::Align::kTop);
    tool_bar = &AddBar();
    tool_bar->Move(0, 40 * 15.0, 900 * 15.0, 30 * 15.0);
    const auto buttons = menu_bar->Buttons();
    const auto bars = menu_bar->CommandBars();
    const auto menu = bars->Add(u"MENU");
    int item = 0;
    for (int title = 0; title < 6; ++title) {
      buttons->Add(Key(u"title", title), -1, u"&Menu");
      buttons->Item(Key(u"title", title))->SetShowCaptionInToolbar(true);
      const auto drop_down = bars->Add(Key(u"BAR", title));
      for (int i = 0; i < (title == 5 ? 5 : 10); ++i, ++item) {
        buttons->Add(Key(u"item", item), -1, u"&Command " + Key(u"", item));
        drop_down->Buttons()->Add(buttons->Item(Key(u"item", item)));
      }
      buttons->Item(Key(u"title", title))->SetBar(drop_down);
      menu->Buttons()->Add(buttons->Item(Key(u"title", title)));
    }
    // The last item made answers Ctrl+F12: the search goes through every button.
    buttons->Item(Key(u"item", item - 1))->SetShortcutKey(win::VK_F12);
    menu_bar->SetMainMenu(true);
    menu_bar->SetToolbar(menu);
    if (tools) {
      const auto tool_bar_buttons = bars->Add(u"TOOLBAR");
      for (int i = 0; i < 20; ++i) {
        tool_bar_buttons->Buttons()->Add(buttons->Add(Key(u"tool", i), -1, u"Tool"));
        buttons->Item(Key(u"tool", i))->SetShowCaptionInToolbar(true);
      }
      tool_bar->SetToolbar(tool_bar_buttons);
    }
    win::testing::PumpMessages();
  }
  ~MenuForm() {
    form->UnloadForm();
    win::testing::ResetLayer();
  }

  PelkCommandBar& AddBar(bool hidden = false) {
    PelkCommandBar& bar = form->CreateControl<PelkCommandBar>(u"cmdBar");
    bar.SetVisible(!hidden);
    bar.RequestNewInstance.Connect(
        [this](std::shared_ptr<PelkCommandBar>& instance) { instance = AddBar(true).Self(); });
    bar.ButtonClick.Connect([this](std::shared_ptr<cButton>) { ++clicks; });
    form->RealizeControl(bar);
    return bar;
  }

  // The middle of an item of a control, on the screen.
  static win::POINT ItemPoint(const PelkCommandBar& bar, int position) {
    const cDisplayButtonInfo& entry = bar.Layout().DisplayInfo.at(position - 1);
    win::POINT point{(entry.Left + entry.Right) / 2, (entry.Top + entry.Bottom) / 2};
    win::ClientToScreen(bar.hWnd(), &point);
    return point;
  }

  std::shared_ptr<BenchForm> form;
  PelkCommandBar* menu_bar = nullptr;
  PelkCommandBar* tool_bar = nullptr;
  int clicks = 0;
};

// A press on a title (the pointer already on it) until its menu of ten items is laid out,
// placed, shown with its shadows and painted; the menu is closed outside the timing.
void BM_PressTitleToPaintedMenu(benchmark::State& state) {
  MenuForm bars;
  const win::POINT title = MenuForm::ItemPoint(*bars.menu_bar, 2);
  win::testing::MoveMouse(title);
  for (auto _ : state) {
    win::testing::InjectMouseDown(title);
    win::testing::PumpMessages();
    state.PauseTiming();
    if (!InMenuMode())
      state.SkipWithError("no menu opened");
    win::testing::InjectMouseUp(title);
    while (InMenuMode())
      SetMenuMode(false, nullptr);
    win::testing::PumpMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PressTitleToPaintedMenu)->Unit(benchmark::kMicrosecond);

// One pointer move from one tool bar item to the next: the hit test, the two items' states and
// their repaint, the tool tip.
void BM_HotTrackOneMoveOverTwentyItems(benchmark::State& state) {
  MenuForm bars(true);
  const win::POINT first = MenuForm::ItemPoint(*bars.tool_bar, 10);
  const win::POINT second = MenuForm::ItemPoint(*bars.tool_bar, 11);
  bool at_first = false;
  for (auto _ : state) {
    win::testing::MoveMouse(at_first ? second : first);
    at_first = !at_first;
  }
  if (bars.tool_bar->HotPosition() == 0)
    state.SkipWithError("no item is hot");
}
BENCHMARK(BM_HotTrackOneMoveOverTwentyItems)->Unit(benchmark::kMicrosecond);

// A shortcut key dispatched: the search through the 61 buttons of the menus (the one that takes
// the key was made last) and the ButtonClick of the menu bar.
void BM_DispatchAcceleratorAmong61Buttons(benchmark::State& state) {
  MenuForm bars;
  const int before = bars.clicks;
  for (auto _ : state)
    benchmark::DoNotOptimize(DispatchAccelerator(win::VK_F12, eCtrlMask));
  if (bars.clicks == before)
    state.SkipWithError("the shortcut found no button");
}
BENCHMARK(BM_DispatchAcceleratorAmong61Buttons)->Unit(benchmark::kMicrosecond);

// A caption that a server may send for a site menu item.
std::u16string LongCaption(std::int64_t kind) {
  switch (kind) {
    case 0:
      return u"&Command 0";
    case 1:
      return std::u16string(60000, u'W');
    default:
      return std::u16string(21000, u'\uFDFD');
  }
}

// A menu of ten items whose first caption is the argument's (0 an ordinary one, 1 60,000 x "W",
// 2 21,000 x U+FDFD) shown at a point until painted, and closed outside the timing; the menu's
// width and the process's peak resident memory. Run each argument alone
// (--benchmark_filter=.../<n>) for a peak of its own.
void BM_MenuWithALongCaptionShownAtAPoint(benchmark::State& state) {
  MenuForm bars;
  const auto menu = bars.menu_bar->CommandBars()->Item(u"BAR0");
  bars.menu_bar->Buttons()->Item(u"item0")->SetCaption(LongCaption(state.range(0)));
  std::int32_t width = 0;
  for (auto _ : state) {
    bars.menu_bar->ShowPopupMenu(200, 200, menu);
    win::testing::PumpMessages();
    state.PauseTiming();
    if (const win::HWND shown = MenuPopupWindow(); shown != nullptr) {
      win::RECT rect{};
      win::GetWindowRect(shown, &rect);
      width = rect.right - rect.left;
    }
    while (InMenuMode())
      SetMenuMode(false, nullptr);
    win::testing::PumpMessages();
    state.ResumeTiming();
  }
  state.counters["menu_width_px"] = width;
  state.counters["peak_resident_mib"] = test_support::PeakResidentMib();
}
BENCHMARK(BM_MenuWithALongCaptionShownAtAPoint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
