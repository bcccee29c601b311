// The fixture of the tests that run the translator program itself, as a user starts it: on the
// suite's private X server, pointed at a loopback service, with its settings in a folder of the
// test's own, and another X client acting as the user and the desktop. The test sees the
// program's windows as the X server shows them (under a window manager's frames too).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/layer_test.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/x11/x11_peer.h"

namespace app::testing {

// A top-level window of the program as the X server shows it.
struct Shown {
  lingvaro::testing::XId window = 0;
  std::string name;
  bool mapped = false;
  bool override_redirect = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class TranslatorProcessTest : public win::testing::LayerTest {
 protected:
  // A bound on each wait for the program (real time): a program that does not get there fails.
  static constexpr int kGiveUpMs = 30000;

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static const std::string& DisplayName();

  // Starts the program with no session bus (its tray icon and balloon are the X ones) and the
  // session manager given, if any, and the further `variables` ("NAME=value") in its environment,
  // and waits for its main window. With a `launcher` (a program and its arguments, as `nohup` or
  // a shell) the launcher starts it, its output going to a file of the test's folder.
  void StartTranslator(const std::string& session_manager = "",
                       const std::vector<std::string>& launcher = {},
                       const std::vector<std::string>& variables = {});

  // Lets the peer (and the tray manager, when there is one) handle its events until `done`,
  // waking when the X server or the end of the program has something; false when `give_up_ms`
  // passed first.
  bool WaitFor(const std::function<bool()>& done, int give_up_ms = kGiveUpMs);

  // The program's top-level windows, top first.
  std::vector<Shown> Windows();
  std::optional<Shown> Find(const std::function<bool(const Shown&)>& which);
  // A mapped window of the program with the title `name` that the window manager may manage.
  std::optional<Shown> Managed(const std::string& name);
  // The main window and the popup both carry the program's title; the popup passes the window
  // manager by.
  std::optional<Shown> MainWindow();
  std::optional<Shown> Popup();
  // The balloon: the only popup without a title the program shows at its start.
  std::optional<Shown> Balloon();
  std::set<lingvaro::testing::XId> ShownPopups();
  // A menu that opened since `before` was taken. A menu's drop shadows are popups of their own, a
  // few pixels thick, that map beside it and above it: they are not the menu.
  std::optional<Shown> NewMenu(const std::set<lingvaro::testing::XId>& before);
  // Alt and the menu's access key (XK_f, XK_s) on the main window; true once the menu shows
  // (false when it does not, or the program ended).
  bool OpenMainMenu(lingvaro::testing::XId access_key);

  // Settings › Language (two items above the last) › English (the first), by the keyboard. The
  // interface language is stored, and the program's texts change, without the main window going.
  void ChooseEnglish();
  // The interface language the program stored, as the settings store has it now.
  static std::u16string StoredLanguage();

  // The program's end: by itself, and how.
  void ExpectEndsWithZero();

  test_support::ScopedTempDir home_;
  test_support::LoopbackHttpServer service_;
  std::unique_ptr<lingvaro::testing::X11Peer> peer_;
  test_support::ChildProcess translator_;

 private:
  void PointSettingsAtTheService();
  long PidOf(lingvaro::testing::XId window);
  void Collect(lingvaro::testing::XId parent, int depth, std::vector<Shown>& shown);
};

}  // namespace app::testing
