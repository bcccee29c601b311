// A host form with one windowless control that tests hand to a panel button.
#pragma once

#include <memory>

#include "framework/forms/form.h"
#include "framework/forms/label.h"

namespace commandbar::testing {

struct PanelForm {
  PanelForm() : form(std::make_shared<framework::Form>(u"frmPanels")) {
    form->AddControl<framework::Label>(u"lblPanel");
    control = form->Controls()[0];
  }
  ~PanelForm() {
    control.reset();
    form.reset();
  }
  PanelForm(const PanelForm&) = delete;
  PanelForm& operator=(const PanelForm&) = delete;

  std::shared_ptr<framework::Form> form;
  std::shared_ptr<framework::Control> control;
};

}  // namespace commandbar::testing
