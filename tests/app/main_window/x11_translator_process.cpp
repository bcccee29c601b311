/*
 * Runs the translator as a separate process on the test suite's X server and drives it from
 * outside, through an X client acting as the user. Set-up writes the settings that point the
 * program at the loopback service, so it has to come before StartTranslator. After the start, what
 * the program does is judged by its windows, by the settings it stores and by its end status.
 * Window lookups go through one walk of the X window tree that picks windows by process id, and
 * the menu helpers build on those lookups.
 */
#include "tests/app/main_window/x11_translator_process.h"

#include <sys/wait.h>

#include "core/settings.h"
#include "framework/registry_settings_store.h"
#include "framework/settings_store.h"
#include "framework/utf8.h"
#include "platform/registry/registry_testing.h"
#include "tests/support/x11/xvfb_server.h"
#include "tools/translation_service/service_routes.h"

// The X headers' macros clash with the test framework's names: they come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace app::testing {

using lingvaro::testing::XId;

namespace {

// How deep below the root a client window may sit: a window manager's frame, and a part of the
// frame that holds the client.
constexpr int kDeepestClient = 3;

}  // namespace

void TranslatorProcessTest::SetUpTestSuite() {
  lingvaro::testing::SuiteXvfb::Start();
}

void TranslatorProcessTest::TearDownTestSuite() {
  lingvaro::testing::SuiteXvfb::Stop();
}

void TranslatorProcessTest::SetUp() {
  if (!lingvaro::testing::SuiteXvfb::Running())
    GTEST_SKIP() << "no X server could be started: " << lingvaro::testing::SuiteXvfb::Error();
  LayerTest::SetUp();
  translation_service::InstallServiceRoutes(service_, "0.0.0");
  PointSettingsAtTheService();
  peer_ = std::make_unique<lingvaro::testing::X11Peer>(DisplayName());
  ASSERT_TRUE(peer_->ok());
}

// The test framework calls this even when SetUp skipped the test, so the same check keeps the base
// class from being torn down without having been set up.
void TranslatorProcessTest::TearDown() {
  if (!lingvaro::testing::SuiteXvfb::Running())
    return;
  service_.Stop();
  LayerTest::TearDown();
}

const std::string& TranslatorProcessTest::DisplayName() {
  return lingvaro::testing::SuiteXvfb::DisplayName();
}

// The settings store the program reads (in its own configuration folder) names the loopback
// service for the translation and the maker's files.
void TranslatorProcessTest::PointSettingsAtTheService() {
  // StartTranslator passes this same folder as XDG_CONFIG_HOME, so the test and the program share
  // one store; StoredLanguage relies on that to see what the program wrote.
  win::testing::SetConfigHome(home_.File("config"));
  framework::SetSettingsStore(std::make_shared<framework::RegistrySettingsStore>());
  const std::u16string address = framework::FromUtf8(service_.BaseUrl());
  for (std::u16string_view key :
       {core::kWebHostKey, core::kStaticHostKey, core::kPlayerHostKey, core::kMakerServerKey})
    framework::SaveSetting(u"Lingvaro", core::kServicesSection, key, address);
}

// A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop there too.
void TranslatorProcessTest::StartTranslator(const std::string& session_manager,
                                            const std::vector<std::string>& launcher,
                                            const std::vector<std::string>& variables) {
  // The inherited values are dropped first, so that each name appended below occurs once. A
  // session manager is present only when the test names one.
  std::vector<std::string> environment = test_support::EnvironmentWithout(
      {"DISPLAY", "XDG_CONFIG_HOME", "HOME", "TMPDIR", "DBUS_SESSION_BUS_ADDRESS",
       "SESSION_MANAGER", "LINGVARO_HEADLESS"});
  environment.push_back("DISPLAY=" + DisplayName());
  environment.push_back("XDG_CONFIG_HOME=" + home_.File("config"));
  environment.push_back("HOME=" + home_.path().string());
  environment.push_back("TMPDIR=" + home_.path().string());
  if (!session_manager.empty())
    environment.push_back("SESSION_MANAGER=" + session_manager);
  environment.insert(environment.end(), variables.begin(), variables.end());
  if (launcher.empty()) {
    ASSERT_TRUE(translator_.Start(LINGVARO_PROGRAM, {}, environment));
  } else {
    // The program's path goes last: after "/bin/sh", "-c" and a script it becomes the script's $0,
    // which the script can exec. The launcher must turn into the program by exec, keeping its
    // process id, because windows are matched against translator_.pid().
    std::vector<std::string> arguments(launcher.begin() + 1, launcher.end());
    arguments.push_back(LINGVARO_PROGRAM);
    ASSERT_TRUE(translator_.Start(launcher.front(), arguments, environment,
                                  home_.File("launcher-output.txt")));
  }
  ASSERT_TRUE(WaitFor([&] { return MainWindow().has_value(); })) << "the main window never showed";
}

bool TranslatorProcessTest::WaitFor(const std::function<bool()>& done, int give_up_ms) {
  const int end_fd = translator_.end_fd();
  return lingvaro::testing::PumpUntil(
      *peer_, [end_fd] { return std::vector<int>{end_fd}; }, done, give_up_ms);
}

long TranslatorProcessTest::PidOf(XId window) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Stays -1, which matches no running process, when the window has no usable _NET_WM_PID.
  long pid = -1;
  if (XGetWindowProperty(peer_->display(), window, peer_->atom("_NET_WM_PID"), 0, 1, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data && format == 32 && items == 1)
    pid = *reinterpret_cast<long*>(data);
  // Xlib returns 32-bit property items as an array of long, whatever the size of long, hence the
  // cast above. The data is freed even when its format was refused.
  if (data)
    XFree(data);
  return pid;
}

// The program's windows among the children of `parent`, top first; below a window of another
// client (a window manager's frame) its children are looked at too.
void TranslatorProcessTest::Collect(XId parent, int depth, std::vector<Shown>& shown) {
  Display* d = peer_->display();
  ::Window root = 0;
  ::Window above = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, parent, &root, &above, &children, &count))
    return;
  // XQueryTree lists children from bottom to top, so counting down gives top first; the test
  // before the decrement also copes with a count of zero.
  for (unsigned i = count; i-- > 0;) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, children[i], &attributes))
      continue;
    if (PidOf(children[i]) != translator_.pid()) {
      // The root's children are at depth 1, so the walk looks at windows down to depth 3. Windows
      // of the program itself are recorded but not entered, so their child windows are not listed.
      if (depth < kDeepestClient)
        Collect(children[i], depth + 1, shown);
      continue;
    }
    int x = attributes.x;
    int y = attributes.y;
    ::Window child = 0;
    // The attributes give a position relative to the parent, which is already the screen position
    // for a child of the root. A client inside a frame needs translating: at 1,20 in a borderless
    // frame at 100,50 it is recorded at 101,70.
    if (parent != peer_->root())
      XTranslateCoordinates(d, children[i], peer_->root(), 0, 0, &x, &y, &child);
    shown.push_back({children[i], peer_->Utf8Property(children[i], "_NET_WM_NAME"),
                     attributes.map_state == IsViewable, attributes.override_redirect != 0, x, y,
                     attributes.width, attributes.height});
  }
  if (children)
    XFree(children);
}

std::vector<Shown> TranslatorProcessTest::Windows() {
  std::vector<Shown> shown;
  Collect(peer_->root(), 1, shown);
  return shown;
}

// Takes a fresh look at the tree on each call, so it can be polled in WaitFor; with several
// matches among siblings the topmost wins.
std::optional<Shown> TranslatorProcessTest::Find(const std::function<bool(const Shown&)>& which) {
  for (const Shown& window : Windows()) {
    if (window.mapped && which(window))
      return window;
  }
  return std::nullopt;
}

std::optional<Shown> TranslatorProcessTest::Managed(const std::string& name) {
  return Find([&](const Shown& w) { return !w.override_redirect && w.name == name; });
}

std::optional<Shown> TranslatorProcessTest::MainWindow() {
  return Managed("Lingvaro");
}

std::optional<Shown> TranslatorProcessTest::Popup() {
  return Find([](const Shown& w) { return w.override_redirect && w.name == "Lingvaro"; });
}

std::optional<Shown> TranslatorProcessTest::Balloon() {
  return Find([](const Shown& w) { return w.override_redirect && w.name.empty(); });
}

std::set<XId> TranslatorProcessTest::ShownPopups() {
  std::set<XId> popups;
  for (const Shown& window : Windows()) {
    if (window.mapped && window.override_redirect)
      popups.insert(window.window);
  }
  return popups;
}

// Popups already shown are left out by their ids, and so are narrow strips such as shadows: a
// window 16 pixels wide or high is refused, one of 17 by 17 accepted.
std::optional<Shown> TranslatorProcessTest::NewMenu(const std::set<XId>& before) {
  constexpr int kThickestShadow = 16;
  return Find([&](const Shown& w) {
    return w.override_redirect && !before.contains(w.window) && w.width > kThickestShadow &&
           w.height > kThickestShadow;
  });
}

bool TranslatorProcessTest::OpenMainMenu(XId access_key) {
  const auto main = MainWindow();
  if (!main)
    return false;
  peer_->Focus(main->window);
  // Must be taken before the key press, or the new menu could be counted among the old popups and
  // never be found.
  const std::set<XId> before = ShownPopups();
  peer_->PressKeyWith(XK_Alt_L, access_key);
  // The wait also stops when the program ends, so a crash is reported at once; the second check
  // turns that case into false.
  return WaitFor([&] { return NewMenu(before) || translator_.EndStatus(); }) &&
         !translator_.EndStatus();
}

void TranslatorProcessTest::ChooseEnglish() {
  ASSERT_TRUE(OpenMainMenu(XK_s)) << "no Settings menu";
  // End goes to the last item and two Ups to the third from the bottom; Right enters its submenu,
  // where Home and Return choose the first entry.
  peer_->PressKey(XK_End);
  peer_->PressKey(XK_Up);
  peer_->PressKey(XK_Up);
  peer_->PressKey(XK_Right);
  peer_->PressKey(XK_Home);
  peer_->PressKey(XK_Return);
  // The program handles the keys in its own time, so the stored value is polled for; it also shows
  // that the choice reached the store.
  ASSERT_TRUE(WaitFor([&] { return StoredLanguage() == u"1"; })) << "no language was stored";
}

std::u16string TranslatorProcessTest::StoredLanguage() {
  // The default tells a language that was never stored from one stored as empty text.
  return framework::GetSetting(u"Lingvaro", core::kSetupSection, core::kLanguageKey, u"<none>");
}

void TranslatorProcessTest::ExpectEndsWithZero() {
  ASSERT_TRUE(WaitFor([&] { return translator_.EndStatus().has_value(); }))
      << "the program did not end";
  const int status = *translator_.EndStatus();
  // An exit code has meaning only after a normal exit, so an end by a signal is ruled out first
  // and reported with its number.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace app::testing
