// The main window's command bar elements are command bar controls: this file puts one on the
// form and hands the window the members it drives through CommandBarSurface.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/command_bar/command_bar_surface.h"
#include "commandbar/control/pelk_command_bar.h"
#include "framework/forms/form.h"

namespace app {

namespace {

class PelkCommandBarSurface : public CommandBarSurface {
 public:
  explicit PelkCommandBarSurface(std::shared_ptr<commandbar::PelkCommandBar> bar)
      : bar_(std::move(bar)) {
    connections_[0] = bar_->ButtonClick.Connect(
        [this](std::shared_ptr<commandbar::cButton> button) { ButtonClick.Raise(button); });
    connections_[1] = bar_->RequestNewInstance.Connect(
        [this](std::shared_ptr<commandbar::PelkCommandBar>& instance) {
          std::shared_ptr<commandbar::cCommandBarControl> made;
          RequestNewInstance.Raise(made);
          instance = std::dynamic_pointer_cast<commandbar::PelkCommandBar>(made);
        });
    connections_[2] = bar_->Resize.Connect([this] { Resize.Raise(); });
  }

  framework::Control& Extender() override { return *bar_; }
  std::shared_ptr<commandbar::cCommandBarControl> Model() override { return bar_; }
  std::shared_ptr<commandbar::cButtons> Buttons() override { return bar_->Buttons(); }
  std::shared_ptr<commandbar::cCommandBars> CommandBars() override { return bar_->CommandBars(); }
  void SetToolbar(const std::shared_ptr<commandbar::cCommandBar>& bar) override {
    bar_->SetToolbar(bar);
  }
  void SetMainMenu(bool on) override { bar_->SetMainMenu(on); }
  // The control takes an image list handle as its 32-bit number (the layer's handles fit).
  void SetMenuImageList(win::HIMAGELIST image_list) override {
    bar_->SetMenuImageList(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(image_list)));
  }
  void SetFont(const std::shared_ptr<framework::StdFont>& font) override { bar_->SetFont(font); }
  std::int32_t Style() const override { return bar_->Style(); }
  void SetStyle(std::int32_t style) override { bar_->SetStyle(style); }
  void ShowPopupMenu(int x, int y, const std::shared_ptr<commandbar::cCommandBar>& bar) override {
    bar_->ShowPopupMenu(x, y, bar);
  }

 private:
  std::shared_ptr<commandbar::PelkCommandBar> bar_;
  framework::ScopedConnection connections_[3];
};

}  // namespace

std::shared_ptr<CommandBarSurface> CreateCommandBar(framework::Form& form, std::u16string name,
                                                    int index) {
  auto& bar = form.CreateControl<commandbar::PelkCommandBar>(std::move(name));
  bar.SetIndex(index);
  if (index == 0) {
    bar.SetAlign(framework::Align::kTop);
  } else {
    // A popup instance is made hidden, as a control array loads its new elements.
    bar.SetVisible(false);
  }
  auto surface = std::make_shared<PelkCommandBarSurface>(bar.Self());
  form.RealizeControl(bar);
  return surface;
}

}  // namespace app
