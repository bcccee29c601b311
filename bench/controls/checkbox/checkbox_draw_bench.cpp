// Drawing the check box's 13 x 13 box in each state (ramp, outline, tick) and its caption in an
// installed font, as one repaint of the control does.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/checkbox/checkbox_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/text/text.h"

namespace {

// An offscreen 160 x 20 surface. The constructor keeps what each SelectObject replaced, and the
// destructor selects those back before it deletes the font, the bitmap and the DC, in that order.
class Canvas {
 public:
  Canvas() {
    dc_ = win::CreateCompatibleDC(nullptr);
    bitmap_ = win::CreateBitmap(160, 20, 1, 32, nullptr);
    previous_ = win::SelectObject(dc_, bitmap_);
    font_ = win::CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    previous_font_ = win::SelectObject(dc_, font_);
  }
  ~Canvas() {
    win::SelectObject(dc_, previous_font_);
    win::SelectObject(dc_, previous_);
    win::DeleteObject(font_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  win::HDC dc() const { return dc_; }

 private:
  win::HDC dc_;
  win::HBITMAP bitmap_;
  win::HGDIOBJ previous_;
  win::HFONT font_;
  win::HGDIOBJ previous_font_;
};

// The state travels as an integer benchmark argument and is cast back to the enum. Nothing clears
// the bitmap between iterations, so each draw after the first goes over the previous box.
void BM_DrawCheckBox(benchmark::State& state) {
  Canvas canvas;
  const auto visual = static_cast<checkbox::VisualState>(state.range(0));
  for (auto _ : state)
    checkbox::DrawCheckBox(canvas.dc(), {0, 3}, visual, true);
}
BENCHMARK(BM_DrawCheckBox)
    ->Arg(static_cast<int>(checkbox::VisualState::kNormal))
    ->Arg(static_cast<int>(checkbox::VisualState::kHot))
    ->Arg(static_cast<int>(checkbox::VisualState::kPressed))
    ->Arg(static_cast<int>(checkbox::VisualState::kDisabled))
    ->ArgName("state");

// The look is built once outside the loop, so only the drawing is timed. The 160 and 20 passed on
// repeat the canvas size and have to change with it.
void BM_DrawCaption(benchmark::State& state) {
  Canvas canvas;
  checkbox::CaptionLook look;
  look.text = u"Show the dictionary pane";
  look.focused = true;
  for (auto _ : state)
    checkbox::DrawCaption(canvas.dc(), look, 160, 20, 14);
}
BENCHMARK(BM_DrawCaption);

}  // namespace
