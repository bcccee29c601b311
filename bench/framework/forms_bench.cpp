// Forms: loading and unloading a form with a typical number of controls, repainting a form that
// carries many windowless controls, and the form's answer to one message of each kind.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

// One message sent to a shown form with 16 labels and a handler on every event it raises:
// a message its switch answers itself, a key (KeyDown), the mouse (MouseMove; MouseDown, MouseUp
// and Click for a press and release; the point misses every label) and one the form leaves to
// the default handling.
struct SentMessage {
  win::UINT msg;
  win::WPARAM wparam;
  win::UINT then = 0;  // a second message sent after the first (a release after a press)
};

void BM_FormMessageDispatch(benchmark::State& state, SentMessage message) {
  win::testing::ResetLayer();
  auto form = std::make_shared<BenchForm>(0, 16);
  int raised = 0;
  auto count_mouse = [&raised](int, int, double, double) { ++raised; };
  form->MouseMove.Connect(count_mouse);
  form->MouseDown.Connect(count_mouse);
  form->MouseUp.Connect(count_mouse);
  form->Click.Connect([&raised] { ++raised; });
  form->KeyDown.Connect([&raised](int&, int) { ++raised; });
  form->Show();
  win::testing::PumpMessages();
  const win::HWND hwnd = form->hWnd();
  const win::LPARAM at = win::MAKELPARAM(5, 5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(win::SendMessageW(hwnd, message.msg, message.wparam, at));
    if (message.then)
      benchmark::DoNotOptimize(win::SendMessageW(hwnd, message.then, 0, at));
  }
  benchmark::DoNotOptimize(raised);
  form->UnloadForm();
  win::testing::ResetLayer();
}
BENCHMARK_CAPTURE(BM_FormMessageDispatch, GetFont, SentMessage{win::WM_GETFONT, 0});
BENCHMARK_CAPTURE(BM_FormMessageDispatch, KeyDown, SentMessage{win::WM_KEYDOWN, 'A'});
BENCHMARK_CAPTURE(BM_FormMessageDispatch, MouseMove, SentMessage{win::WM_MOUSEMOVE, 0});
BENCHMARK_CAPTURE(BM_FormMessageDispatch, LeftPressAndRelease,
                  SentMessage{win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::WM_LBUTTONUP});
BENCHMARK_CAPTURE(BM_FormMessageDispatch, DefaultHandling, SentMessage{win::WM_USER + 1, 0});

}  // namespace
