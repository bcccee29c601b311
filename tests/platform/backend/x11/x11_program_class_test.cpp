// The X class of the program's windows and tray icons: the application identity the program set,
// else its executable's name, so that task bars and window rules tell one program from another.
#include <gmock/gmock.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/owned.h"
#include "platform/shell/app_user_model_id.h"
#include "platform/shell/notify_icon.h"
#include "platform/testing/testing.h"
#include "tests/platform/backend/x11/x11_fixture.h"
#include "tests/support/x11/tray_manager.h"

namespace win::testing {
namespace {

// A null identity skips the call that sets one, so only such a case reaches the executable's name.
struct ProgramClassCase {
  const char* name;
  const char16_t* identity;  // none: the program sets no identity
  const char* expected;      // instance/class
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const ProgramClassCase& c, std::ostream* out) {
  *out << c.name;
}

class X11ProgramClassTest : public X11BackendTest,
                            public ::testing::WithParamInterface<ProgramClassCase> {
 protected:
  // The tray manager is built on *peer_, which belongs to the base fixture, so it goes before the
  // base tears down.
  void TearDown() override {
    tray_manager_.reset();
    X11BackendTest::TearDown();
  }
  std::unique_ptr<lingvaro::testing::TrayManager> tray_manager_;
};

TEST_P(X11ProgramClassTest, WindowsAndTrayIconsCarryTheProgramsOwnClass) {
  const ProgramClassCase& c = GetParam();
  // The identity is set before the window and the icon exist, so both are expected to carry it.
  if (c.identity) {
    ASSERT_EQ(SetCurrentProcessExplicitAppUserModelID(c.identity), S_OK);
  }
  const HWND window = CreateShown(u"Program", {0, 0, 80, 60});
  // The X window may come later than the HWND; until then XWindowOf gives 0 and there is no class
  // hint to read.
  ASSERT_TRUE(PumpUntil([&] { return XWindowOf(window) != 0; }));
  EXPECT_EQ(peer_->ClassHint(XWindowOf(window)), c.expected);

  tray_manager_ = std::make_unique<lingvaro::testing::TrayManager>(*peer_);
  tray_manager_->Start();
  const OwnedIcon icon(MakeRedIcon());
  // The window and uID name the icon, so the same struct serves to delete it below, before
  // OwnedIcon destroys the picture.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  data.uFlags = NIF_ICON;
  data.hIcon = icon.get();
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  ASSERT_TRUE(PumpUntil([&] { return tray_manager_->docked().size() == 1; }));
  EXPECT_EQ(peer_->ClassHint(tray_manager_->docked()[0]), c.expected);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// The instance is the identity in lower case and the class begins with a capital: u"Renovix" gives
// "renovix/Renovix". The first case spells out the test executable's own name, so renaming that
// binary means changing it here.
INSTANTIATE_TEST_SUITE_P(
    Programs, X11ProgramClassTest,
    ::testing::Values(ProgramClassCase{"ItsExecutable", nullptr,
                                       "platform_backend_x11_tests/Platform_backend_x11_tests"},
                      ProgramClassCase{"TheUpdater", u"Renovix", "renovix/Renovix"},
                      ProgramClassCase{"TheTranslator", u"Lingvaro", "lingvaro/Lingvaro"}),
    [](const auto& info) { return std::string(info.param.name); });

class AppUserModelIdTest : public LayerTest {};

TEST_F(AppUserModelIdTest, ARefusedIdentityLeavesTheOneSetBefore) {
  ASSERT_EQ(SetCurrentProcessExplicitAppUserModelID(u"Renovix"), S_OK);
  const std::u16string too_long(129, u'x');
  // The cast gives the braced list one element type; a bare nullptr would stop the loop from
  // compiling. The long string has 129 characters, one more than the 128 accepted below.
  for (LPCWSTR refused : {static_cast<LPCWSTR>(nullptr), u"", too_long.c_str()})
    EXPECT_EQ(SetCurrentProcessExplicitAppUserModelID(refused), E_INVALIDARG);
  EXPECT_EQ(detail::ExplicitAppUserModelId(), u"Renovix");
  EXPECT_EQ(SetCurrentProcessExplicitAppUserModelID(std::u16string(128, u'y').c_str()), S_OK);
  // Resetting the layer also drops the identity, so it does not carry over into the next test.
  ResetLayer();
  EXPECT_EQ(detail::ExplicitAppUserModelId(), u"");
}

}  // namespace
}  // namespace win::testing
