// One paint of a 200 x 30 label (rounded, bordered background and a 20-character caption in an
// installed font) over a memory container: copied back opaquely or blended at half opacity;
// and the measuring that AutoSize does on each caption change.
#include <benchmark/benchmark.h>

#include "controls/label/label_renderer.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 30;

class Site : public label::LabelSite {
 public:
  double InnerWidth() const override { return kWidth; }
  double InnerHeight() const override { return kHeight; }
  void AutoResize(int, int, bool) override {}
};

class Container {
 public:
  Container() {
    dc_ = win::CreateCompatibleDC(nullptr);
    bitmap_ = win::CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    previous_ = win::SelectObject(dc_, bitmap_);
  }
  ~Container() {
    win::SelectObject(dc_, previous_);
    win::DeleteObject(bitmap_);
    win::DeleteDC(dc_);
  }
  win::HDC dc() const { return dc_; }

 private:
  win::HDC dc_;
  win::HBITMAP bitmap_;
  win::HGDIOBJ previous_;
};

label::LabelLook Look(float opacity, bool autoSize) {
  label::LabelLook look;
  look.caption = label::CaptionFromText(u"Source language: Thai");
  look.backStyle = 1;
  look.backRgb = win::RGB(255, 255, 255);
  look.borderRgb = win::RGB(40, 90, 160);
  look.borderWidth = 1;
  look.borderRadius = 4;
  look.padding = {4, 8, 4, 8};
  look.opacity = opacity;
  look.autoSize = autoSize;
  return look;
}

void BM_LabelPaint(benchmark::State& state) {
  Site site;
  Container container;
  label::LabelRenderer renderer(site);
  const label::LabelLook look = Look(state.range(0) == 100 ? 1.0f : 0.5f, false);
  renderer.BuildGdiFont(*framework::StdFont::Create(u"Tahoma", 9));
  renderer.UpdateDrawFlags(look);
  renderer.MeasureAndAutoSize(look);
  for (auto _ : state)
    renderer.Paint(container.dc(), look);
}
BENCHMARK(BM_LabelPaint)->Arg(100)->Arg(50)->ArgName("opacity%");

void BM_LabelMeasureAutoSize(benchmark::State& state) {
  Site site;
  Container container;
  label::LabelRenderer renderer(site);
  const label::LabelLook look = Look(1.0f, true);
  renderer.BuildGdiFont(*framework::StdFont::Create(u"Tahoma", 9));
  renderer.UpdateDrawFlags(look);
  renderer.Paint(container.dc(), look);  // makes the surface
  for (auto _ : state)
    renderer.MeasureAndAutoSize(look);
}
BENCHMARK(BM_LabelMeasureAutoSize);

}  // namespace
