// The show state that the program's starter asked for (a program started minimised): the first
// form the program shows follows it when it is a main window, once it is shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/app.h"
#include "platform/system/startup_info.h"
#include "platform/window/window.h"
#include "tests/framework/forms/forms_fixture.h"
#include "tests/support/scoped_environment.h"

namespace framework::testing_support {
namespace {

class StartUpShowTest : public FormsTest {
 protected:
  // The program was started with this show command (none: the starter gave none).
  void StartedWith(std::optional<int> command) {
    started_.reset();
    started_.emplace(win::detail::kShowWindowVariable,
                     command ? std::optional<std::string>(std::to_string(*command)) : std::nullopt);
  }

 private:
  std::optional<test_support::ScopedEnvironment> started_;
};

struct StartUpShowCase {
  const char* name;
  std::optional<int> command;
  WindowState expected;
};

void PrintTo(const StartUpShowCase& c, std::ostream* out) {
  *out << c.name;
}

class StartUpCommandTest : public StartUpShowTest,
                           public ::testing::WithParamInterface<StartUpShowCase> {};

TEST_P(StartUpCommandTest, TheMainWindowFollowsItAndLaterFormsDoNot) {
  StartedWith(GetParam().command);
  auto main = std::make_shared<RecordingForm>(u"frmMain");
  std::optional<WindowState> state_at_resize;
  main->Resize.Connect([&] { state_at_resize = main->WindowState(); });

  main->Show();

  EXPECT_EQ(main->WindowState(), GetParam().expected);
  EXPECT_TRUE(main->Visible());
  EXPECT_EQ(state_at_resize, GetParam().expected) << "the Resize handler hears of the state";
  auto second = std::make_shared<RecordingForm>(u"frmSecond");
  second->Show();
  EXPECT_EQ(second->WindowState(), WindowState::kNormal);
  second->UnloadForm();
  main->UnloadForm();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StartUpCommandTest,
    ::testing::Values(StartUpShowCase{"None", std::nullopt, WindowState::kNormal},
                      StartUpShowCase{"Normal", win::SW_SHOWNORMAL, WindowState::kNormal},
                      StartUpShowCase{"Minimised", win::SW_SHOWMINIMIZED, WindowState::kMinimized},
                      StartUpShowCase{"Minimise", win::SW_MINIMIZE, WindowState::kMinimized},
                      StartUpShowCase{"MinimisedInactive", win::SW_SHOWMINNOACTIVE,
                                      WindowState::kMinimized},
                      StartUpShowCase{"Maximised", win::SW_SHOWMAXIMIZED, WindowState::kMaximized}),
    [](const auto& info) { return std::string(info.param.name); });

// A main window whose Load shows it already (hiding and showing it again) and whose Resize
// handler hides it when it is minimised, as a program that lives in the notification area does:
// it ends hidden, minimised.
TEST_F(StartUpShowTest, AMainWindowThatHidesWhenMinimisedEndsHidden) {
  StartedWith(win::SW_SHOWMINIMIZED);
  auto main = std::make_shared<RecordingForm>(u"frmMain");
  main->Load.Connect([&] {
    main->SetVisible(false);
    main->SetVisible(true);
  });
  main->Resize.Connect([&] {
    if (main->WindowState() == WindowState::kMinimized && main->Visible())
      main->Hide();
  });

  main->Show();

  EXPECT_EQ(main->WindowState(), WindowState::kMinimized);
  EXPECT_FALSE(main->Visible());
  main->UnloadForm();
}

// The starter's state is for the program's first show only: a main window shown again, or one
// that comes after an owned form, shows as it is.
TEST_F(StartUpShowTest, OnlyTheProgramsFirstShowTakesIt) {
  StartedWith(win::SW_SHOWMINIMIZED);
  auto main = std::make_shared<RecordingForm>(u"frmMain");
  main->Show();
  ASSERT_EQ(main->WindowState(), WindowState::kMinimized);
  main->UnloadForm();
  auto again = std::make_shared<RecordingForm>(u"frmMain");
  again->Show();
  EXPECT_EQ(again->WindowState(), WindowState::kNormal) << "a main window shown again";
  again->UnloadForm();

  win::testing::ResetLayer();
  StartedWith(win::SW_SHOWMINIMIZED);
  auto owner = std::make_shared<RecordingForm>(u"frmOwner");
  owner->LoadForm();
  auto owned = std::make_shared<RecordingForm>(u"frmOwned");
  owned->Show(ShowMode::kModeless, owner.get());
  EXPECT_EQ(owned->WindowState(), WindowState::kNormal) << "an owned form is no main window";
  owner->Show();
  EXPECT_EQ(owner->WindowState(), WindowState::kNormal) << "the first show took it";
  owned->UnloadForm();
  owner->UnloadForm();
}

}  // namespace
}  // namespace framework::testing_support
