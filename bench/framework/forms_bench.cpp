// Forms: loading and unloading a form with a typical number of controls, and repainting a
// form that carries many windowless controls.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/forms/command_button.h"
#include "framework/forms/form.h"
#include "framework/forms/label.h"
#include "framework/forms/timer_control.h"
#include "platform/testing/testing.h"
#include "platform/window/window.h"

namespace {

class BenchForm : public framework::Form {
 public:
  BenchForm(int buttons, int labels) : Form(u"frmBench") {
    SetBorderStyle(framework::FormBorderStyle::kNone);
    Move(0, 0, 640 * 15.0, 480 * 15.0);
    for (int i = 0; i < buttons; ++i) {
      auto& button = AddControl<framework::CommandButton>(u"cmd" + Number(i));
      button.Move((i % 8) * 80 * 15.0, (i / 8) * 30 * 15.0, 75 * 15.0, 25 * 15.0);
    }
    for (int i = 0; i < labels; ++i) {
      auto& label = AddControl<framework::Label>(u"lbl" + Number(i));
      label.SetCaption(u"Label " + Number(i));
      label.Move((i % 8) * 80 * 15.0, 200 * 15.0 + (i / 8) * 20 * 15.0, 75 * 15.0, 18 * 15.0);
    }
    AddControl<framework::Timer>(u"tmrIdle").SetInterval(1000);
  }

 private:
  static std::u16string Number(int n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
  }
};

void BM_LoadShowUnloadForm(benchmark::State& state) {
  win::testing::ResetLayer();
  auto form = std::make_shared<BenchForm>(static_cast<int>(state.range(0)), 10);
  for (auto _ : state) {
    form->Show();
    win::testing::PumpMessages();
    form->UnloadForm();
  }
  win::testing::ResetLayer();
}
BENCHMARK(BM_LoadShowUnloadForm)->Arg(10)->Arg(40);

void BM_RepaintWindowlessControls(benchmark::State& state) {
  win::testing::ResetLayer();
  auto form = std::make_shared<BenchForm>(0, static_cast<int>(state.range(0)));
  form->Show();
  win::testing::PumpMessages();
  for (auto _ : state) {
    win::InvalidateRect(form->hWnd(), nullptr, win::TRUE);
    win::testing::PumpMessages();
  }
  form->UnloadForm();
  win::testing::ResetLayer();
}
BENCHMARK(BM_RepaintWindowlessControls)->Arg(16)->Arg(64);

}  // namespace
