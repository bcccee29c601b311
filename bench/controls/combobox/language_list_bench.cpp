// Refilling a 59-item language list as the main window does on each change of the UI language
// (Clear, then AddItem per name, then ListIndex), and the searches over such a list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/combobox/uc_combo_box_ex.h"
#include "framework/forms/form.h"
#include "platform/testing/testing.h"

namespace {

// The names share one prefix and differ only in the number at the end, 0 to 58. The count is
// repeated as a literal in the refill benchmark's item total.
std::vector<std::u16string> LanguageNames() {
  std::vector<std::u16string> names;
  for (int i = 0; i < 59; ++i) {
    const std::string digits = std::to_string(i);
    names.push_back(u"ภาษาที่ " + std::u16string(digits.begin(), digits.end()));
  }
  return names;
}

// Keeps a shown form with one combo box. The layer is reset before the form is made, and again
// only after the form is unloaded and released.
class Host {
 public:
  Host() {
    win::testing::ResetLayer();
    form_ = std::make_shared<framework::Form>(u"frmBench");
    // Positions and sizes are in twips, 15 to the pixel at 96 dpi: the form is 400 x 300 pixels
    // and the combo box 180 x 21 at (10, 10).
    form_->Move(0, 0, 400 * 15, 300 * 15);
    form_->Show();
    combo_ = &form_->AddControl<combobox::ucComboBoxEx>(u"combo1");
    combo_->Move(150, 150, 180 * 15, 21 * 15);
    win::testing::PumpMessages();
  }
  ~Host() {
    form_->UnloadForm();
    form_.reset();
    win::testing::ResetLayer();
  }
  combobox::ucComboBoxEx& combo() { return *combo_; }

 private:
  std::shared_ptr<framework::Form> form_;
  combobox::ucComboBoxEx* combo_ = nullptr;
};

void BM_RefillLanguageList(benchmark::State& state) {
  Host host;
  const auto names = LanguageNames();
  for (auto _ : state) {
    // The first iteration clears an empty list; each later one drops the 59 items of the round
    // before.
    host.combo().Clear();
    for (const auto& name : names)
      host.combo().AddItem(name);
    host.combo().SetListIndex(52);
  }
  state.SetItemsProcessed(state.iterations() * 59);
}
BENCHMARK(BM_RefillLanguageList);

void BM_FindItemUnicode(benchmark::State& state) {
  Host host;
  for (const auto& name : LanguageNames())
    host.combo().AddItem(name);
  // The text sought equals the last name added, so a search from the front would pass 58 others
  // first.
  const bool exact = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(host.combo().FindItem_Unicode(u"ภาษาที่ 58", exact));
}
BENCHMARK(BM_FindItemUnicode)->Arg(0)->Arg(1);

void BM_FindItem(benchmark::State& state) {
  Host host;
  for (const auto& name : LanguageNames())
    host.combo().AddItem(name);
  for (auto _ : state)
    benchmark::DoNotOptimize(host.combo().FindItem(u"ภาษาที่ 58", true));
}
BENCHMARK(BM_FindItem);

}  // namespace
