// The translator program's File › Open given a FIFO and a device, named by the user in the open
// dialog: neither is read, the program never waits on them, and its menus open at once after.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "tests/app/main_window/x11_translator_process.h"
#include "tests/support/non_regular_files.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/keysym.h>

namespace app::testing {
namespace {

class OpenNonRegularFileTest : public TranslatorProcessTest {
 protected:
  // The open dialog: a framed window of the program other than the main window.
  std::optional<Shown> OpenDialog() {
    return Find(
        [](const Shown& w) { return w.mapped && !w.override_redirect && w.name != "Lingvaro"; });
  }

  // Types a path as the user does, capitals with Shift.
  void TypePath(std::string_view path) {
    for (const char c : path) {
      const auto sym = static_cast<lingvaro::testing::XId>(static_cast<unsigned char>(c));
      if (std::isupper(static_cast<unsigned char>(c)))
        peer_->PressKeyWith(XK_Shift_L, sym);
      else
        peer_->PressKey(sym);
    }
  }

  // File › Open (the menu's second item), the path typed into the dialog's name box and Return;
  // true once the dialog has gone with the program running.
  bool OpenByTheMenu(const std::string& path) {
    if (!OpenMainMenu(XK_f))
      return false;
    peer_->PressKey(XK_Down);
    peer_->PressKey(XK_Return);
    if (!WaitFor([&] {
          const std::optional<Shown> dialog = OpenDialog();
          return dialog && peer_->FocusedWindow() == dialog->window;
        }))
      return false;
    TypePath(path);
    peer_->PressKey(XK_Return);
    return WaitFor([&] { return !OpenDialog() || translator_.EndStatus(); }) &&
           !translator_.EndStatus();
  }
};

TEST_F(OpenNonRegularFileTest, AFifoOrADeviceIsNotReadAndTheMenusOpenAfter) {
  test_support::FifoWithWaitingWriter fifo(home_.File("fifo.txt"));
  ASSERT_NO_FATAL_FAILURE(StartTranslator());

  for (const std::string& path : {home_.File("fifo.txt"), std::string("/dev/zero")})
    ASSERT_TRUE(OpenByTheMenu(path)) << path;
  ASSERT_TRUE(OpenMainMenu(XK_s)) << "the window does not answer after Open";
  peer_->PressKey(XK_Escape);
  peer_->PressKey(XK_Escape);
  EXPECT_FALSE(fifo.ReleaseWriter()) << "Open opened the FIFO";

  ASSERT_EQ(kill(translator_.pid(), SIGTERM), 0);
  ExpectEndsWithZero();
}

}  // namespace
}  // namespace app::testing
