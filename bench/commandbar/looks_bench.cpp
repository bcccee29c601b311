// The command bar's looks at the size of the translator's bars: measuring and laying out a bar
// and a menu of 20 items, painting a menu of 20 items with icons (with the control's font handles
// made afresh, and kept), painting a tool bar of 12 buttons in each colour style, and the
// layer's own popup menu of 20 items painted for comparison. Text is drawn in the "Tahoma" face
// the program uses; the menu images are the program's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "commandbar/command_bar_colours.h"
#include "commandbar/looks/bar_layout.h"
#include "commandbar/looks/bar_painting.h"
#include "platform/controls/menu/menu.h"
#include "platform/controls/menu/menu_object.h"
#include "platform/controls/menu/menu_popup.h"
#include "platform/testing/testing.h"
#include "tests/commandbar/looks/looks_host.h"
#include "tests/commandbar/looks/sample_bars.h"
#include "tests/commandbar/model/host_control.h"

namespace {

using namespace commandbar;
using commandbar::testing::LooksControl;

std::u16string Numbered(std::u16string_view stem, int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(stem) + std::u16string(digits.begin(), digits.end());
}

std::int32_t ImageListNumber(win::HIMAGELIST list) {
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(list));
}

// A form with the model set up, the program's menu images and a bar of 20 menu items (icons,
// shortcuts, separators, a check item, a sub-menu) and one of 12 tool bar buttons.
struct LooksScene {
  LooksScene() {
    win::testing::ResetLayer();
    commandbar::testing::RegisterHostWindowClass();
    form = commandbar::testing::CreateOwnerForm();
    model = commandbar::testing::HostControl::Start(form);
    strip = commandbar::testing::LoadMenuImageStrip();
    BuildMenu();
    BuildToolbar();
  }
  ~LooksScene() {
    for (auto* control : {&popup, &tool_bar}) {
      if (*control)
        (*control)->End();
    }
    model->End();
    win::testing::ResetLayer();
  }

  void BuildMenu() {
    const auto menu = CreateBar(u"MENU20");
    const auto sub = CreateBar(u"SUB");
    for (int i = 0; i < 20; ++i) {
      auto item = CreateButton(Numbered(u"item", i));
      if (i % 7 == 6) {
        item->SetStyle(eSeparator);
      } else {
        item->SetCaption(Numbered(u"&Menu item ", i));
        item->SetIconIndex(i % 12);
        if (i % 3 == 0) {
          item->SetShortcutKey(static_cast<std::int16_t>('A' + i));
          item->SetShortcutModifiers(eCtrlMask);
        }
      }
      if (i == 4) {
        item->SetStyle(eCheck);
        item->SetChecked(true);
      }
      if (i == 18)
        item->SetBar(sub);
      menu->Add(item);
    }
  }

  void BuildToolbar() {
    const auto tools = CreateBar(u"TOOLS12");
    for (int i = 0; i < 12; ++i) {
      auto button = CreateButton(Numbered(u"tool", i));
      button->SetIconIndex(i);
      button->SetCaption(Numbered(u"Tool ", i));
      if (i == 3 || i == 8)
        button->SetStyle(eSeparator);
      if (i == 2)
        button->SetStyle(eSplit);
      if (i == 5)
        button->SetShowCaptionInToolbar(true);
      if (i == 6) {
        button->SetStyle(eCheck);
        button->SetChecked(true);
      }
      tools->Add(button);
    }
  }

  std::shared_ptr<LooksControl> Popup() {
    popup = LooksControl::StartPopup(form, {300, 200});
    popup->SetFont(u"Tahoma", 8.25);
    popup->MenuImages().InitialiseFromVariant(ImageListNumber(strip->himl()));
    popup->Bind(u"MENU20");
    popup->Entry(2).mouseOver = true;
    win::ShowWindow(popup->hWnd(), win::SW_SHOWNOACTIVATE);
    return popup;
  }

  std::shared_ptr<LooksControl> ToolBar(int width) {
    tool_bar = LooksControl::StartBar(form, {0, 0, width, 30});
    tool_bar->SetFont(u"Tahoma", 8.25);
    tool_bar->ToolbarImages().InitialiseFromVariant(ImageListNumber(strip->himl()));
    tool_bar->Bind(u"TOOLS12");
    return tool_bar;
  }

  win::HWND form = nullptr;
  std::shared_ptr<commandbar::testing::HostControl> model;
  std::unique_ptr<cImageList> strip;
  std::shared_ptr<LooksControl> popup;
  std::shared_ptr<LooksControl> tool_bar;
};

// Measuring and laying out 20 tool bar buttons (every button measures its text).
void BM_LayoutToolbarOf20(benchmark::State& state) {
  LooksScene scene;
  const auto bar = CreateBar(u"TOOLS20");
  for (int i = 0; i < 20; ++i) {
    auto button = CreateButton(Numbered(u"b", i));
    button->SetIconIndex(i % 12);
    button->SetCaption(Numbered(u"Button ", i));
    button->SetShowCaptionInToolbar(i % 4 == 0);
    bar->Add(button);
  }
  auto tool_bar = scene.ToolBar(2000);
  const cBarLooksSettings settings = tool_bar->Settings();
  for (auto _ : state) {
    cBarLayout layout = LayoutBar(settings, bar.get(), 2000, 30);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LayoutToolbarOf20)->Unit(benchmark::kMicrosecond);

void BM_LayoutMenuOf20(benchmark::State& state) {
  LooksScene scene;
  auto popup = scene.Popup();
  const cBarLooksSettings settings = popup->Settings();
  const auto bar = popup->Bar();
  for (auto _ : state) {
    cBarLayout layout = LayoutBar(settings, bar.get(), 200, 200);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LayoutMenuOf20)->Unit(benchmark::kMicrosecond);

// Painting the menu into its retained image and showing it in its window. Cold: the control's
// font handles are made afresh for every paint, as after its start.
void BM_PaintMenuOf20(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  LooksScene scene;
  auto popup = scene.Popup();
  for (auto _ : state) {
    if (cold)
      popup->ForgetFonts();
    popup->Paint();
  }
  state.SetLabel(cold ? "cold font cache" : "warm font cache");
}
BENCHMARK(BM_PaintMenuOf20)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One item repainted alone, as hot tracking does.
void BM_PaintMenuItem(benchmark::State& state) {
  LooksScene scene;
  auto popup = scene.Popup();
  for (auto _ : state)
    popup->PaintOne(3);
}
BENCHMARK(BM_PaintMenuItem)->Unit(benchmark::kMicrosecond);

void BM_PaintToolbarOf12(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  LooksScene scene;
  SetColorStyle(style);
  auto tool_bar = scene.ToolBar(400);
  tool_bar->Entry(2).mouseOver = true;
  for (auto _ : state)
    tool_bar->Paint();
  static const char* const kNames[] = {"Office XP", "Office 2003", "Money", "System"};
  state.SetLabel(kNames[style]);
}
BENCHMARK(BM_PaintToolbarOf12)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The layer's own popup menu of 20 text items (no icons), painted through its window.
void BM_LayerPopupMenuOf20(benchmark::State& state) {
  LooksScene scene;
  win::HMENU menu = win::CreatePopupMenu();
  for (int i = 0; i < 20; ++i) {
    if (i % 7 == 6) {
      win::AppendMenuW(menu, win::MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::u16string text = Numbered(u"&Menu item ", i);
    if (i % 3 == 0)
      text += u"\tCtrl+" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    win::AppendMenuW(menu, win::MF_STRING | (i == 4 ? win::MF_CHECKED : 0),
                     static_cast<win::UINT_PTR>(100 + i), text.c_str());
  }
  win::detail::menu::MenuFonts fonts;
  win::detail::menu::LoadMenuFonts(fonts);
  auto level = std::make_shared<win::detail::menu::PopupLevel>();
  level->menu = menu;
  level->object = win::detail::menu::FindMenu(menu);
  level->fonts = &fonts;
  level->hot = 2;
  win::detail::menu::LayOutLevel(*level);
  const win::HWND window = win::detail::menu::CreateLevelWindow(level);
  win::ShowWindow(window, win::SW_SHOWNOACTIVATE);
  for (auto _ : state) {
    win::InvalidateRect(window, nullptr, win::FALSE);
    win::UpdateWindow(window);
  }
  win::DestroyWindow(window);
  win::DestroyMenu(menu);
}
BENCHMARK(BM_LayerPopupMenuOf20)->Unit(benchmark::kMicrosecond);

}  // namespace
