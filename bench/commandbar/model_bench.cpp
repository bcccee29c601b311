// The command bar model at the size of the translator's menus: 61 buttons in 8 bars, built as
// the main window builds them, and the accelerator search that every key press runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandbar/model/bar_facades.h"
#include "commandbar/model/button_facade.h"
#include "commandbar/model/collection_facades.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/model/host_control.h"

namespace {

using namespace commandbar;
using commandbar::testing::HostControl;

struct BarPlan {
  const char16_t* key;
  int buttons;
};

// 61 buttons: the menu bar's six titles, then the items of the seven drop-down and popup bars.
constexpr BarPlan kBars[] = {{u"MENU", 6},         {u"FILEMENU", 10}, {u"EDITMENU", 8},
                             {u"LANGUAGEMENU", 7}, {u"STYLEMENU", 4}, {u"HELPMENU", 6},
                             {u"SITEMENU", 12},    {u"SYSMENU", 8}};

std::u16string ButtonKey(int bar, int item) {
  return u"menu" + std::u16string(1, static_cast<char16_t>(u'A' + bar)) +
         std::u16string(1, static_cast<char16_t>(u'a' + item));
}

// A form with the menu bar's control, its model set up, and the 61 buttons and 8 bars made
// (empty bars unless `fill`).
struct MenuModel {
  explicit MenuModel(bool fill) {
    win::testing::ResetLayer();
    commandbar::testing::RegisterHostWindowClass();
    form = commandbar::testing::CreateOwnerForm();
    control = HostControl::Start(form);
    const auto buttons = control->Buttons();
    const auto bars = control->CommandBars();
    for (int bar = 0; bar < static_cast<int>(std::size(kBars)); ++bar) {
      bars->Add(kBars[bar].key);
      for (int item = 0; item < kBars[bar].buttons; ++item)
        buttons->Add(ButtonKey(bar, item), -1, u"&Item", 0, {}, 0, 2);
    }
    // The menu bar's titles drop the next six bars down.
    for (int title = 0; title < 6; ++title)
      buttons->Item(ButtonKey(0, title))->SetBar(bars->Item(kBars[title + 1].key));
    control->Bind(u"MENU");
    if (fill)
      FillBars();
  }
  ~MenuModel() { control->End(); }

  void FillBars() {
    const auto buttons = control->Buttons();
    const auto bars = control->CommandBars();
    for (int bar = 0; bar < static_cast<int>(std::size(kBars)); ++bar) {
      const auto list = bars->Item(kBars[bar].key)->Buttons();
      for (int item = 0; item < kBars[bar].buttons; ++item)
        list->Add(buttons->Item(ButtonKey(bar, item)));
    }
  }

  win::HWND form;
  std::shared_ptr<HostControl> control;
};

void BM_Add61ButtonsTo8Bars(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<MenuModel>(false);
    state.ResumeTiming();
    model->FillBars();
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Add61ButtonsTo8Bars)->Unit(benchmark::kMicrosecond);

// The accelerator dispatch's search: every button in creation order, owner form checked, until
// one takes the key. F5 sits on the last item of the last drop-down menu; Ctrl+Q is nobody's.
void FindAccelerator(benchmark::State& state, std::int32_t vk, std::int32_t modifiers) {
  MenuModel model(true);
  ButtonItem(ButtonKey(5, 5))->SetShortcutKey(116);
  ButtonItem(ButtonKey(5, 5))->SetShortcutModifiers(0);
  for (auto _ : state) {
    std::shared_ptr<cButtonInt> found;
    for (int i = 1; i <= ButtonCount() && !found; ++i) {
      std::shared_ptr<cCommandBarControl> control;
      found = ButtonItem(i)->FindAcceleratorButton(model.form, vk, modifiers, false, control);
    }
    benchmark::DoNotOptimize(found);
  }
}

void BM_FindAcceleratorAmong61Buttons_Hit(benchmark::State& state) {
  FindAccelerator(state, 116, 0);
}
BENCHMARK(BM_FindAcceleratorAmong61Buttons_Hit)->Unit(benchmark::kMicrosecond);

void BM_FindAcceleratorAmong61Buttons_Miss(benchmark::State& state) {
  FindAccelerator(state, 'Q', 2);
}
BENCHMARK(BM_FindAcceleratorAmong61Buttons_Miss)->Unit(benchmark::kMicrosecond);

}  // namespace
