// Every caption of the translator's fixed-size controls fits its control in every UI language:
// the labels, check boxes and buttons of the main window, the About box and the Options dialog,
// measured in the control's own font with the layer's text measure (DrawTextW with
// DT_CALCRECT), each against the room the control leaves its caption.
#include <optional>
#include <string>
#include <vector>

#include "app/about_box/form_about.h"
#include "app/options_dialog/form2.h"
#include "controls/button/zelbutton.h"
#include "controls/checkbox/checkbox_qev.h"
#include "controls/label/vorl_label.h"
#include "framework/twips.h"
#include "framework/utf8.h"
#include "platform/gdi/owned.h"
#include "platform/text/text.h"
#include "tests/app/main_window/main_window_test.h"
#include "tests/app/modal_dialog_test.h"

namespace app::testing {
namespace {

// The room of a caption: the rectangle it is drawn into, and how it is drawn there.
struct CaptionRoom {
  std::string control;
  std::u16string caption;
  win::HFONT font = nullptr;
  int width = 0;
  int height = 0;
  win::UINT flags = 0;  // DT_WORDBREAK where it may wrap, DT_NOPREFIX where "&" is a letter
};

// A button keeps 4 pixels clear on each side of its caption (its frame and edge) and 2 above
// and below; a check box draws its caption 15 pixels in, right of the box.
constexpr int kButtonSide = 4;
constexpr int kButtonTopAndBottom = 2;
constexpr int kCheckBoxTextLeft = 15;

CaptionRoom LabelRoom(const label::VorlLabel& label) {
  const int sides_x = label.MarginLeft() + label.MarginRight() + label.PaddingLeft() +
                      label.PaddingRight() + 2 * label.BorderWidth();
  const int sides_y = label.MarginTop() + label.MarginBottom() + label.PaddingTop() +
                      label.PaddingBottom() + 2 * label.BorderWidth();
  return {framework::ToUtf8(label.Name()),
          label.Caption(),
          label.Font()->Handle(),
          framework::PixelsFromTwips(label.Width()) - sides_x,
          framework::PixelsFromTwips(label.Height()) - sides_y,
          label.Renderer().DrawFlags()};
}

std::optional<CaptionRoom> RoomOf(const framework::Control& control) {
  if (const auto* label = dynamic_cast<const label::VorlLabel*>(&control)) {
    if (label->AutoSize())
      return std::nullopt;  // grows to its caption
    return LabelRoom(*label);
  }
  if (const auto* box = dynamic_cast<const checkbox::CheckBox_Qev*>(&control)) {
    return CaptionRoom{framework::ToUtf8(box->Name()),
                       box->Caption(),
                       const_cast<checkbox::CheckBox_Qev*>(box)->Font()->Handle(),
                       framework::PixelsFromTwips(box->Width()) - kCheckBoxTextLeft,
                       framework::PixelsFromTwips(box->Height()),
                       0};
  }
  if (const auto* button = dynamic_cast<const button::ZelButton*>(&control)) {
    return CaptionRoom{framework::ToUtf8(button->Name()),
                       button->Caption(),
                       button->Font()->Handle(),
                       framework::PixelsFromTwips(button->Width()) - 2 * kButtonSide,
                       framework::PixelsFromTwips(button->Height()) - 2 * kButtonTopAndBottom,
                       win::DT_WORDBREAK};
  }
  return std::nullopt;
}

std::vector<CaptionRoom> RoomsOf(const framework::Form& form) {
  std::vector<CaptionRoom> rooms;
  for (const auto& control : form.Controls()) {
    std::optional<CaptionRoom> room = RoomOf(*control);
    if (room && !room->caption.empty())
      rooms.push_back(*room);
  }
  return rooms;
}

// The caption as the layer measures it when drawn into a rectangle of the room's width: its
// width, and the height down to its last line's baseline (the descent of the last line may fall
// below a control that is one line high, as letters on a line do not reach down there).
struct Extent {
  int width = 0;
  int height = 0;
};

Extent Measured(const CaptionRoom& room) {
  win::OwnedDC dc(win::CreateCompatibleDC(nullptr));
  win::SelectedObject font(dc.get(), room.font);
  win::RECT rect{0, 0, room.width, 0};
  const win::UINT lines = room.flags & win::DT_WORDBREAK ? 0 : win::DT_SINGLELINE;
  win::DrawTextW(dc.get(), room.caption.c_str(), -1, &rect, win::DT_CALCRECT | lines | room.flags);
  win::TEXTMETRICW metrics{};
  win::GetTextMetricsW(dc.get(), &metrics);
  return {rect.right - rect.left, rect.bottom - rect.top - metrics.tmDescent};
}

// Measures each caption of `form` (while its fonts exist) against its room.
void ExpectEachFits(const std::string& form_name, const framework::Form& form) {
  for (const CaptionRoom& room : RoomsOf(form)) {
    const Extent needed = Measured(room);
    const std::string what =
        form_name + "." + room.control + " \"" + framework::ToUtf8(room.caption) + "\"";
    EXPECT_LE(needed.width, room.width) << what << " is too wide";
    EXPECT_LE(needed.height, room.height) << what << " is too high";
  }
}

class CaptionFitTest : public MainWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  template <class Dialog>
  void ExpectEachFitsInDialog(const std::string& name, std::u16string_view menu_item) {
    WhileOpen<Dialog> user([&](Dialog& dialog) {
      EXPECT_GE(RoomsOf(dialog).size(), 6u);
      ExpectEachFits(name, dialog);
      win::PostMessageW(dialog.hWnd(), win::WM_CLOSE, 0, 0);
    });
    Choose(menu_item);
    EXPECT_TRUE(user.Ran());
  }
};

TEST_P(CaptionFitTest, EveryCaptionFitsItsControl) {
  SaveSetting(core::kSetupSection, core::kLanguageKey, Wide(std::to_string(GetParam())));
  FormMian& form = Start();
  EXPECT_GE(RoomsOf(form).size(), 11u) << "labels, check boxes and buttons of the main window";
  ExpectEachFits("main window", form);
  ExpectEachFitsInDialog<FormAbout>("About", u"menuH3");
  ExpectEachFitsInDialog<Form2>("Options", u"menuS1");
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFitTest, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "Language" + std::to_string(info.param); });

}  // namespace
}  // namespace app::testing
