/*
 * Drives the whole updater window against a local server and a temporary program folder, while the
 * platform layer records message boxes, process starts and opened pages. Loading the window reads
 * the record; a click on Update fetches the signature, then the program, checks them, backs up the
 * old translator, renames the new one into place and starts it. Tests steer this path by replacing
 * a reply, failing one layer operation or acting from an idle callback, and then compare the
 * folder, the label and the recorded calls. Tests that open several windows reset the layer
 * between rounds where they count its records anew.
 */
#include "updater/updater_form.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>

#include "framework/app.h"
#include "framework/resources.h"
#include "framework/settings_store.h"
#include "framework/std_picture.h"
#include "platform/controls/progress/progress.h"
#include "platform/dialogs/dialogs_testing.h"
#include "platform/dialogs/message_box.h"
#include "platform/gdi/gdi.h"
#include "platform/net/http_settings.h"
#include "platform/shell/shell_testing.h"
#include "platform/system/last_error.h"
#include "platform/system/system_testing.h"
#include "platform/testing/testing.h"
#include "platform/window/message_api.h"
#include "platform/window/window.h"
#include "tests/support/controls/memory_canvas.h"
#include "tests/updater/updater_test_support.h"
#include "updater/progress_text.h"
#include "updater/update_paths.h"
#include "updater/update_signature.h"

namespace updater {
namespace {

using testing::PatternBytes;
using testing::ReadFileBytes;
using testing::Wide;
using testing::WriteFileBytes;

constexpr const char* kRecordPath = "/LVRenovix/Renovix2.txt";
constexpr const char* kDownloadPath = "/download/Lingvaro";
// The record never names this path: the form asks for the download's address with ".sig" added, so
// the two constants have to change together.
constexpr const char* kSignaturePath = "/download/Lingvaro.sig";
// The label for a download that arrived but could not take the translator's place; a download that
// failed on its way gets a different text with a reason in brackets.
const char16_t* const kReplaceFailedText = u"更新失败，请重试！";
const std::string kOldTranslator = "old translator";
// Mode 0750. It leaves out all rights for others, so a test can tell copied permissions from
// common defaults such as 0755 or 0644.
constexpr auto kProgramPermissions = std::filesystem::perms::owner_all |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec;

// Holds the maker's keys and the window under test. The server and the program folder come from
// the base class, so the window has to be gone before the base is torn down.
class UpdaterFormTest : public testing::UpdaterTestBase {
 protected:
  void SetUp() override {
    UpdaterTestBase::SetUp();
    AnswerBoxes();
  }
  void TearDown() override {
    // Some tests never open a window and many have closed it by now; only one that is still loaded
    // is unloaded.
    if (form_ && form_->IsLoaded())
      form_->UnloadForm();
    form_.reset();
    UpdaterTestBase::TearDown();
  }

  // Answers each message box with OK so that the code behind the box goes on. Tests that call
  // ResetLayer and then expect a box install this again, and some replace it with a responder that
  // looks at the window first.
  static void AnswerBoxes() {
    win::testing::SetMessageBoxResponder(
        [](const win::testing::MessageBoxRequest&) { return std::optional<int>(win::IDOK); });
  }
  // A setup that can update: the record comes from the test server and the key belongs to the
  // maker whose signatures are served. Tests change single fields of the copy.
  UpdaterSetup Setup() const {
    return {Folder(), u"lingvaro", Url(kRecordPath), Url("/lingvaro-pc.html"),
            maker_.PublicKeyText()};
  }
  void ServeRecord(const std::string& record) {
    server_.SetReply(kRecordPath, test_support::CannedReply::Text(200, record));
  }
  void ServeOffer() {
    // The four fields are version, a number, address and notes. The word "Updates" in the notes
    // makes the record count as an offer.
    ServeRecord("2.0.1|3|" + server_.Url(kDownloadPath) + "|Updates: faster translations");
  }
  // The offer, the new translator and its signature by the maker.
  void ServeSignedUpdate(const std::string& translator) {
    // Tests that need one reply to be bad call this first and then set that path again, as the
    // later reply replaces the earlier one.
    ServeOffer();
    server_.SetReply(kDownloadPath,
                     test_support::CannedReply::Text(200, translator, "application/octet-stream"));
    server_.SetReply(kSignaturePath, test_support::CannedReply::Text(200, maker_.Sign(translator),
                                                                     "application/octet-stream"));
  }
  void PutOldTranslator() {
    WriteFileBytes(folder_.File("lingvaro"), kOldTranslator);
    std::filesystem::permissions(folder_.File("lingvaro"), kProgramPermissions);
  }
  // The messages queued by showing the window are handled before this returns, so a test sees it
  // loaded and can click at once.
  void Open(UpdaterSetup setup) {
    form_ = std::make_shared<UpdaterForm>(std::move(setup));
    form_->Show();
    win::testing::PumpMessages();
  }
  void Open() { Open(Setup()); }

  // Clicks at the middle of the button in screen coordinates, as a mouse would. The button is not
  // called directly, so a click on a disabled one has no effect, which some tests rely on.
  static void ClickButton(framework::CommandButton& button) {
    win::RECT rect{};
    win::GetWindowRect(button.hWnd(), &rect);
    win::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
  }
  // For updates that end by closing the window themselves; where a failure keeps it open,
  // RunUntilDownloadsEnd is the one to use.
  void RunUntilClosed() {
    RunUntil([this] { return !form_->IsLoaded(); });
  }
  // Until the new translator's bytes are arriving (its progress shows).
  void RunUntilDownloading() {
    // Works for the first attempt in a window: after a failed one the label still holds the
    // failure text, and the wait would end at once.
    RunUntil([this] { return !form_->LblCount().Caption().empty(); });
  }
  // Until the all-finished event gave the Update button back.
  void RunUntilDownloadsEnd() {
    // Update is disabled by the click itself, so this does not end too early. A successful update
    // closes the window without giving the button back, hence the first condition, which is also
    // tested first.
    RunUntil([this] { return !form_->IsLoaded() || form_->CmdDown().Enabled(); });
  }
  std::string TranslatorBytes() const { return ReadFileBytes(folder_.File("lingvaro")); }

  testing::TestMaker maker_;
  std::shared_ptr<UpdaterForm> form_;
};

TEST_F(UpdaterFormTest, LoadShowsTheOfferedVersionAndNotes) {
  ServeOffer();
  Open();

  EXPECT_EQ(form_->Caption(), u"更新");
  EXPECT_EQ(form_->LblCount().Caption(), u"");
  EXPECT_EQ(form_->ScaleWidth(), 6255);
  EXPECT_EQ(form_->ScaleHeight(), 4695);
  EXPECT_EQ(form_->Text1().Text(), u"Version: V2.0.1\r\nUpdates: faster translations");
  EXPECT_EQ(form_->DownloadUrl(), Url(kDownloadPath));
  EXPECT_TRUE(form_->CmdDown().Enabled());
  EXPECT_FALSE(form_->CmdCancel().Enabled());
  EXPECT_TRUE(form_->CmdExit().Enabled());
  // Loading reads the record alone; the signature and the program are not asked for until Update
  // is clicked.
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.LastRequest()->method, "GET");
  EXPECT_EQ(server_.LastRequest()->path, kRecordPath);

  const win::HWND bar = form_->ProgressBar();
  ASSERT_TRUE(win::IsWindow(bar));
  EXPECT_EQ(win::GetParent(bar), form_->hWnd());
  EXPECT_EQ(win::SendMessageW(bar, win::PBM_GETPOS, 0, 0), 0);
  win::RECT rect{};
  win::GetClientRect(bar, &rect);
  EXPECT_EQ(rect.right, 410);
  EXPECT_EQ(rect.bottom, 20);
}

// The window's pixels of an icon drawn at 48 pixels on white.
std::vector<win::COLORREF> IconPixels(win::HICON icon) {
  const test_support::MemoryCanvas canvas(48, 48, win::RGB(255, 255, 255));
  win::DrawIconEx(canvas.dc(), 0, 0, icon, 48, 48, 0, nullptr, win::DI_NORMAL);
  std::vector<win::COLORREF> pixels;
  // Row by row, the same order for both icons, so that equal lists mean equal pictures.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      pixels.push_back(canvas.Pixel(x, y));
  return pixels;
}

TEST_F(UpdaterFormTest, TheWindowShowsTheUpdatersOwnIcon) {
  ServeOffer();
  Open();
  // The message returns the icon handle as a plain integer result, hence the cast.
  const auto shown = reinterpret_cast<win::HICON>(
      win::SendMessageW(form_->hWnd(), win::WM_GETICON, win::ICON_BIG, 0));
  ASSERT_NE(shown, nullptr);
  const auto own = framework::LoadPicture(framework::LoadResData(u"RENOVIX_ICON", u"ICON"));
  // The pixels are compared because two loads of one icon may have different handles. The plain
  // truth check keeps a failure from printing two lists of 2304 colours (48 x 48).
  EXPECT_TRUE(IconPixels(shown) == IconPixels(own->Icon()));
}

TEST_F(UpdaterFormTest, WithoutAValidRecordNothingIsOffered) {
  // The second reply has all four fields and a good address but not the marker, so it shows that
  // the fields alone do not make an offer.
  const struct {
    const char* name;
    test_support::CannedReply reply;
  } cases[] = {
      {"not found", test_support::CannedReply::NotFound()},
      {"no marker", test_support::CannedReply::Text(200, "2.0.1|3|http://127.0.0.1/x|notes")},
      {"empty", test_support::CannedReply::Text(200, "")},
  };
  for (const auto& c : cases) {
    server_.SetReply(kRecordPath, c.reply);
    Open();
    EXPECT_EQ(form_->Text1().Text(), u"Do not update") << c.name;
    EXPECT_EQ(form_->DownloadUrl(), u"") << c.name;
    // Each round opens a window of its own, so this one is closed before form_ is given the next.
    form_->UnloadForm();
  }
}

// An update killed midway leaves its files in the program folder; the next start removes them,
// and nothing else: not the files of other names, and not a backup that is the only translator.
TEST_F(UpdaterFormTest, TheStartRemovesWhatAnUpdateKilledMidwayLeft) {
  ServeOffer();
  const std::vector<std::string> leftovers = {"tmp.tmp", "tmp.sig", "lingvaro.backup",
                                              "tmp.tmp.partial-0123456789abcdef",
                                              "tmp.sig.partial-fedcba9876543210"};
  // Near misses that have to stay: a backup of another program, and a partial name with two digits
  // after the dash where the leftovers above have sixteen.
  const std::vector<std::string> others = {"notes.txt", "other.backup", "tmp.tmp.partial-01",
                                           "renovix"};
  for (const bool translator_there : {true, false}) {
    SCOPED_TRACE(translator_there ? "with the translator" : "without the translator");
    win::testing::ResetLayer();
    // The second round has to begin without the translator that the first round left in place.
    std::filesystem::remove(folder_.File("lingvaro"));
    if (translator_there)
      PutOldTranslator();
    for (const auto& name : leftovers)
      WriteFileBytes(folder_.File(name), "left");
    for (const auto& name : others)
      WriteFileBytes(folder_.File(name), "other");
    Open();

    // With the translator there, its backup is a leftover and goes. Without it, the backup stays
    // under its own name, neither deleted nor renamed.
    std::vector<std::string> expected = others;
    if (translator_there)
      expected.push_back("lingvaro");
    else
      expected.push_back("lingvaro.backup");
    // The folder's names are compared as a sorted list, and the name added last is not in its
    // place yet.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_.Names(), expected);
    EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
    form_->UnloadForm();
  }
}

TEST_F(UpdaterFormTest, SignedDownloadReplacesTheTranslatorAndRestartsIt) {
  const std::string new_translator = PatternBytes(300 * 1024);
  ServeSignedUpdate(new_translator);
  PutOldTranslator();
  Open();
  std::vector<int> positions;
  std::vector<std::u16string> labels;
  // Takes the bar and the label as they stand at each progress event, so the last sample has to
  // show the complete download: 100 and the full label text.
  form_->Downer1()->DownProgress.Connect([&](std::uint64_t, std::uint64_t, const std::u16string&) {
    positions.push_back(
        static_cast<int>(win::SendMessageW(form_->ProgressBar(), win::PBM_GETPOS, 0, 0)));
    labels.push_back(form_->LblCount().Caption());
  });
  // The layer's clock, the same one that the updater's waits are measured by, so the 4000 ms below
  // can be checked against it.
  const std::uint64_t started = win::testing::Now();

  ClickButton(form_->CmdDown());
  EXPECT_FALSE(form_->CmdDown().Enabled());
  EXPECT_TRUE(form_->CmdCancel().Enabled());
  RunUntilClosed();

  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.back(), 100);
  EXPECT_EQ(labels.back(), ProgressText(new_translator.size(), new_translator.size()))
      << "the signature's own progress is not shown";
  EXPECT_TRUE(TranslatorBytes() == new_translator);
  EXPECT_EQ(std::filesystem::status(folder_.File("lingvaro")).permissions(), kProgramPermissions)
      << "the new translator can be started as the old one could";
  // A list of exactly one name also proves that the partial files are gone, whatever their random
  // endings were.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"})
      << "no download, signature or backup is left once the new translator runs";
  EXPECT_FALSE(form_->UpdateFailed());
  EXPECT_GE(win::testing::Now() - started, 4000u) << "3 s before the rename, 1 s after";
  const auto requests = server_.Requests();
  // The first request is the record, read at load; the click added the other two.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].path, kSignaturePath) << "the signature comes first";
  EXPECT_EQ(requests[2].path, kDownloadPath);

  const auto starts = win::testing::ProcessStarts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].program, InFolder("lingvaro"));
  // The new translator is started once, minimized, with this single argument. The same argument
  // goes to the old one when an update is rolled back.
  EXPECT_EQ(starts[0].arguments, std::vector<std::u16string>{u"UP"});
  EXPECT_EQ(starts[0].show, std::optional<win::WORD>(win::SW_SHOWMINIMIZED));
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
}

TEST_F(UpdaterFormTest, AFirstInstallGetsAProgramsPermissions) {
  ServeSignedUpdate("new translator");
  // No old translator has been put in the folder, so there are no permissions to copy, and a plain
  // downloaded file could not be started.
  Open();

  ClickButton(form_->CmdDown());
  RunUntilClosed();

  EXPECT_EQ(TranslatorBytes(), "new translator");
  const auto permissions = std::filesystem::status(folder_.File("lingvaro")).permissions();
  EXPECT_NE(permissions & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
}

TEST_F(UpdaterFormTest, BothFormsOfSignatureFileAreAccepted) {
  const std::string new_translator = "new translator";
  for (const bool as_text : {false, true}) {
    SCOPED_TRACE(as_text ? "base64 text" : "raw bytes");
    win::testing::ResetLayer();
    // Puts the old bytes back in each round, so the new ones found at its end come from this
    // round's signature form and not from the round before.
    PutOldTranslator();
    ServeSignedUpdate(new_translator);
    if (as_text) {
      // Replaces the raw signature that ServeSignedUpdate has just set; the signed bytes stay the
      // same.
      server_.SetReply(kSignaturePath,
                       test_support::CannedReply::Text(200, maker_.SignAsText(new_translator)));
    }
    Open();

    ClickButton(form_->CmdDown());
    RunUntilClosed();

    EXPECT_EQ(TranslatorBytes(), new_translator);
    EXPECT_FALSE(form_->UpdateFailed());
  }
}

// A download that the maker's key does not vouch for is deleted and replaces nothing; the box
// says why, and closing the window opens the product page.
TEST_F(UpdaterFormTest, OnlyADownloadSignedWithTheMakersKeyReplacesTheTranslator) {
  const std::string new_translator = PatternBytes(50 * 1024);
  // Another maker with keys of its own: its signature is well formed but does not fit the
  // configured key.
  testing::TestMaker stranger;
  const struct {
    const char* name;
    std::u16string key;
    std::optional<std::string> signature;  // none: the server has no signature file
    const char16_t* description;
  } cases[] = {
      {"no key configured", u"", maker_.Sign(new_translator),
       u"No key to check the update's signature is configured."},
      {"key that is not one", u"bm90IGEga2V5", maker_.Sign(new_translator),
       u"No key to check the update's signature is configured."},
      {"signature of other bytes", maker_.PublicKeyText(), maker_.Sign(new_translator + "x"),
       u"The update is not signed by the maker."},
      {"signed with another key", maker_.PublicKeyText(), stranger.Sign(new_translator),
       u"The update is not signed by the maker."},
      {"empty signature file", maker_.PublicKeyText(), "",
       u"The update's signature is not a signature."},
      {"signature file of other text", maker_.PublicKeyText(), "signed, honestly\n",
       u"The update's signature is not a signature."},
      {"no signature file", maker_.PublicKeyText(), std::nullopt, u"The update has no signature."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win::testing::ResetLayer();
    // The reset drops the responder set in SetUp, and each case here shows a box.
    AnswerBoxes();
    PutOldTranslator();
    ServeSignedUpdate(new_translator);
    // A signature that is not found counts as an unsigned update and ends in an error box, unlike
    // a server error on the same path, which is reported in the label as a failed download.
    server_.SetReply(kSignaturePath, c.signature
                                         ? test_support::CannedReply::Text(200, *c.signature)
                                         : test_support::CannedReply::NotFound());
    UpdaterSetup setup = Setup();
    setup.update_key = c.key;
    Open(setup);

    ClickButton(form_->CmdDown());
    RunUntilDownloadsEnd();

    const auto boxes = win::testing::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, u"更新：" + InFolder("lingvaro") +
                                         u"\r\nError Number: 321\r\nDescription:" + c.description);
    EXPECT_EQ(form_->LblCount().Caption(), kReplaceFailedText);
    EXPECT_TRUE(form_->UpdateFailed());
    EXPECT_EQ(TranslatorBytes(), kOldTranslator);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"}) << "the download is deleted";

    // A failed update changes what closing does: the product page opens and the old translator is
    // not started.
    ClickButton(form_->CmdExit());
    EXPECT_EQ(win::testing::ShellOpens().size(), 1u);
    EXPECT_TRUE(win::testing::ProcessStarts().empty());
  }
}

// A failed download keeps the old translator; the label says what failed.
TEST_F(UpdaterFormTest, FailedDownloadSaysWhatFailedAndOpensTheProductPage) {
  // Announces 4096 bytes, sends 5 and closes, which the updater has to see as a broken connection
  // and not as a small file.
  test_support::CannedReply short_body = test_support::CannedReply::Text(200, "12345");
  short_body.declared_length = 4096;
  short_body.close_after_reply = true;
  test_support::CannedReply stalled = test_support::CannedReply::Text(200, "late");
  stalled.stall_before_reply = true;
  test_support::CannedReply huge_announced = test_support::CannedReply::Text(200, "12345");
  // One byte above the limit is only announced and the body has 5 bytes, so the refusal has to
  // come from the announced length and not from counting what arrives.
  huge_announced.declared_length = kLargestTranslatorFile + 1;
  const struct {
    const char* name;
    const char* path;  // the file that fails: the signature or the download
    test_support::CannedReply reply;
    const char16_t* label;
  } cases[] = {
      {"signature server error", kSignaturePath, test_support::CannedReply::Text(503, "busy"),
       u"升级失败, 请重试. (服务器返回 503)"},
      {"signature too large", kSignaturePath,
       test_support::CannedReply::Text(200, std::string(kLargestSignatureFile + 1, 'A')),
       u"升级失败, 请重试. (文件过大)"},
      {"download not found", kDownloadPath,
       test_support::CannedReply::Text(404, PatternBytes(64 * 1024), "text/html"),
       u"升级失败, 请重试. (服务器返回 404)"},
      {"download larger than any translator", kDownloadPath, huge_announced,
       u"升级失败, 请重试. (文件过大)"},
      {"server error", kDownloadPath, test_support::CannedReply::Text(503, "busy"),
       u"升级失败, 请重试. (服务器返回 503)"},
      {"short body", kDownloadPath, short_body, u"升级失败, 请重试. (连接中断)"},
      {"stalled", kDownloadPath, stalled, u"升级失败, 请重试. (连接超时)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win::testing::ResetLayer();
    // A stalled reply counts as timed out after one second without enough data, so that case ends
    // soon. The setting is made after the reset and before the window begins to read.
    win::HttpSettings settings;
    settings.low_speed_time = std::chrono::seconds(1);
    win::SetHttpSettings(settings);
    PutOldTranslator();
    ServeSignedUpdate("new translator");
    server_.SetReply(c.path, c.reply);
    Open();

    ClickButton(form_->CmdDown());
    RunUntilDownloadsEnd();
    // Lets go of the held reply once the form has given up on it; for the other cases there is
    // nothing to release.
    server_.ReleaseStalls();

    EXPECT_EQ(form_->LblCount().Caption(), c.label);
    // The short body fits too: 5 of 4096 bytes is 0.12 percent, which rounds to 0.
    EXPECT_EQ(win::SendMessageW(form_->ProgressBar(), win::PBM_GETPOS, 0, 0), 0)
        << "no byte of a successful reply arrived";
    EXPECT_TRUE(form_->UpdateFailed());
    EXPECT_TRUE(form_->CmdDown().Enabled());
    EXPECT_FALSE(form_->CmdCancel().Enabled());
    EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());

    // Leaving after a failure opens the product page once, starts nothing, and leaves the old
    // translator alone in the folder.
    ClickButton(form_->CmdExit());
    EXPECT_FALSE(form_->IsLoaded());
    const auto opens = win::testing::ShellOpens();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].file, Url("/lingvaro-pc.html"));
    EXPECT_EQ(opens[0].verb, u"");
    EXPECT_EQ(opens[0].show, win::SW_SHOWNORMAL);
    EXPECT_TRUE(win::testing::ProcessStarts().empty());
    EXPECT_EQ(TranslatorBytes(), kOldTranslator);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  }
}

TEST_F(UpdaterFormTest, RefusedConnectionSaysSo) {
  std::u16string closed_url;
  {
    // The server lives only inside this block. Its address is kept, but afterwards nobody listens
    // on the port, so a connection is refused instead of timing out.
    test_support::LoopbackHttpServer closed;
    closed_url = Wide(closed.Url("/download/Lingvaro"));
  }
  // Copying the address character by character into narrow text works because it is plain ASCII.
  ServeRecord("2.0.1|3|" + std::string(closed_url.begin(), closed_url.end()) + "|Updates");
  Open();

  ClickButton(form_->CmdDown());
  RunUntilDownloadsEnd();

  EXPECT_EQ(form_->LblCount().Caption(), u"升级失败, 请重试. (无法连接服务器)");
}

TEST_F(UpdaterFormTest, EmptyDownloadIsRefused) {
  // The maker signs the empty content as well, so the signature matches and the refusal has to
  // come from the file's size.
  ServeSignedUpdate("");
  PutOldTranslator();
  Open();

  ClickButton(form_->CmdDown());
  RunUntilDownloadsEnd();

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text,
            u"更新：" + InFolder("lingvaro") +
                u"\r\nError Number: 321\r\nDescription:The downloaded file is incomplete.");
  // The mask leaves the icon bits, so the check does not depend on the box's buttons.
  EXPECT_EQ(boxes[0].request.type & 0xF0u, win::MB_ICONEXCLAMATION);
  EXPECT_EQ(TranslatorBytes(), kOldTranslator);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
}

// A program folder next to the test program, holding the running test program under the
// translator's name (a hard link), so replacing it fails as it does for a running translator.
class RunningTranslatorFolder {
 public:
  RunningTranslatorFolder() {
    // The link under /proc names the file of the running process, wherever the tests were started
    // from.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // A hard link needs both names on one file system, so the folder lies beside the test program
    // and not in the temporary folder. The clock value keeps the folders of different runs apart.
    folder_ = self.parent_path() /
              ("updater-running-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directory(folder_);
    std::filesystem::create_hard_link(self, folder_ / "lingvaro");
  }
  // Takes errors through a code, since an exception must not leave a destructor. Removing the hard
  // link takes away one name only; the test program keeps its own.
  ~RunningTranslatorFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

TEST_F(UpdaterFormTest, RunningTranslatorIsNotReplaced) {
  RunningTranslatorFolder running;
  ServeSignedUpdate("new translator");
  UpdaterSetup setup = Setup();
  // The old translator is the running program itself, so the signed download passes its check and
  // the replacement is what fails.
  setup.program_folder = Wide(running.path().string());
  Open(setup);

  ClickButton(form_->CmdDown());
  RunUntilDownloadsEnd();

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text, u"更新：" + setup.program_folder +
                                       u"/lingvaro\r\nError Number: 75\r\n"
                                       u"Description:Path/File access error");
  EXPECT_EQ(boxes[0].request.caption, framework::App::Title());
  EXPECT_EQ(form_->LblCount().Caption(), kReplaceFailedText);
  EXPECT_TRUE(form_->UpdateFailed());
  // The program is still under its name, and neither the download nor the backup is left beside
  // it.
  EXPECT_TRUE(std::filesystem::exists(running.path() / "lingvaro"));
  EXPECT_FALSE(std::filesystem::exists(running.path() / "tmp.tmp"));
  EXPECT_FALSE(std::filesystem::exists(running.path() / "lingvaro.backup"));

  ClickButton(form_->CmdExit());
  EXPECT_EQ(win::testing::ShellOpens().size(), 1u);
  EXPECT_TRUE(win::testing::ProcessStarts().empty());
}

// Watches the folder at every file operation of the layer: a process killed at that moment
// leaves a runnable translator, the old one or the new one, never neither.
class TranslatorWatch {
 public:
  // Needs both accepted contents in full: a half-written translator matches neither of them and is
  // recorded.
  TranslatorWatch(std::string translator, std::string old_bytes, std::string new_bytes)
      : translator_(std::move(translator)),
        old_(std::move(old_bytes)),
        new_(std::move(new_bytes)) {}

  void Check(win::testing::FileOperation operation, const std::u16string& path) {
    // A missing translator must end up in the list and not throw out of the observer, hence the
    // error code.
    std::error_code error;
    const auto status = std::filesystem::status(translator_, error);
    const bool executable =
        !error && std::filesystem::is_regular_file(status) &&
        (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
    // The bytes are read only from a regular file that its owner may run; anything else is broken
    // already.
    const std::string bytes = executable ? ReadFileBytes(translator_) : std::string();
    if (executable && (bytes == old_ || bytes == new_))
      return;
    // The lock guards the list alone; the path and the two contents do not change after
    // construction, so they are read without it.
    std::lock_guard lock(mutex_);
    broken_.push_back("before operation " + std::to_string(static_cast<int>(operation)) + " on " +
                      std::string(path.begin(), path.end()));
  }
  std::vector<std::string> Broken() {
    std::lock_guard lock(mutex_);
    return broken_;
  }

 private:
  std::string translator_, old_, new_;
  std::mutex mutex_;
  std::vector<std::string> broken_;
};

enum class Outcome { kOld, kNew };

// One way for the replacement to go wrong and what has to be left after it. A failing file
// operation and a failing restart are set apart from each other; the first case uses neither.
struct ReplacementStepCase {
  const char* name;
  std::optional<win::testing::FileOperation> failing;  // a step of the layer's file functions
  const char* file;  // the file whose step fails: "tmp.tmp.partial" is the download as it arrives
  win::DWORD error;
  bool restart_fails;
  Outcome outcome;
  // Compared only while the window is still open, as it is after a failed step; when the window
  // closes by itself the test does not read it.
  std::u16string label;
  int boxes;
  // A start that the layer makes fail is not recorded, so the one in RestartFails is the old
  // translator coming back.
  int starts;  // translators started
  int opens;   // product pages opened
};

void PrintTo(const ReplacementStepCase& step, std::ostream* out) {
  *out << step.name;
}

class ReplacementStepTest : public UpdaterFormTest,
                            public ::testing::WithParamInterface<ReplacementStepCase> {};

// Each step of the replacement fails in turn; every moment of the road (a kill anywhere) and its
// end leave a runnable translator.
TEST_P(ReplacementStepTest, LeavesARunnableTranslator) {
  const ReplacementStepCase& step = GetParam();
  const std::string new_translator = PatternBytes(200 * 1024);
  ServeSignedUpdate(new_translator);
  PutOldTranslator();
  // Built once the old translator is in place; an earlier first check would find no file and
  // record it as broken.
  TranslatorWatch watch(folder_.File("lingvaro"), kOldTranslator, new_translator);
  // The partial download has a name of its own after this prefix; other files are named whole.
  const std::u16string failing_file = InFolder(step.file);
  const bool by_prefix = failing_file.ends_with(u".partial");
  // The observer runs before each operation, so arming the failure here hits the very operation
  // being announced. It is set before Open, so the clean-up at the start is watched as well.
  win::testing::SetFileOperationObserver(
      [&](win::testing::FileOperation operation, const std::u16string& path) {
        watch.Check(operation, path);
        const bool named = by_prefix ? path.starts_with(failing_file) : path == failing_file;
        if (step.failing && operation == *step.failing && named)
          win::testing::FailNextFileOperation(operation, step.error);
      });
  if (step.restart_fails)
    win::testing::FailNextProcessStart(win::ERROR_BAD_FORMAT);
  Open();

  ClickButton(form_->CmdDown());
  RunUntilDownloadsEnd();
  // A successful update and a failed restart close the window themselves; after the other failures
  // it stays open and has to be left by hand, which opens the product page.
  if (form_->IsLoaded()) {
    EXPECT_EQ(form_->LblCount().Caption(), step.label);
    ClickButton(form_->CmdExit());
  }
  // The observer refers to locals of this test and must not outlive them.
  win::testing::SetFileOperationObserver(nullptr);

  EXPECT_EQ(watch.Broken(), std::vector<std::string>{});
  EXPECT_TRUE(TranslatorBytes() ==
              (step.outcome == Outcome::kNew ? new_translator : kOldTranslator));
  EXPECT_EQ(std::filesystem::status(folder_.File("lingvaro")).permissions(), kProgramPermissions);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  EXPECT_EQ(win::testing::ShownMessageBoxes().size(), static_cast<std::size_t>(step.boxes));
  EXPECT_EQ(win::testing::ProcessStarts().size(), static_cast<std::size_t>(step.starts));
  EXPECT_EQ(win::testing::ShellOpens().size(), static_cast<std::size_t>(step.opens));
}

using Op = win::testing::FileOperation;
// A failed write or flush happens while the file arrives, so it shows as a failed download without
// a box. From the permission copy on, the file is complete and a failure brings a box and the
// replacement label. A failed restart is the one failing case that starts a translator, the old
// one.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, ReplacementStepTest,
    ::testing::Values(
        ReplacementStepCase{"NothingFails", std::nullopt, "", 0, false, Outcome::kNew, u"", 0, 1,
                            0},
        ReplacementStepCase{"WriteFails", Op::kWrite, "tmp.tmp.partial", win::ERROR_DISK_FULL,
                            false, Outcome::kOld, u"升级失败, 请重试. (无法写入文件)", 0, 0, 1},
        ReplacementStepCase{"FlushFails", Op::kFlush, "tmp.tmp.partial", win::ERROR_WRITE_FAULT,
                            false, Outcome::kOld, u"升级失败, 请重试. (无法写入文件)", 0, 0, 1},
        ReplacementStepCase{"PermissionCopyFails", Op::kSetPermissions, "tmp.tmp",
                            win::ERROR_ACCESS_DENIED, false, Outcome::kOld, kReplaceFailedText, 1,
                            0, 1},
        ReplacementStepCase{"BackupFails", Op::kCopy, "lingvaro", win::ERROR_DISK_FULL, false,
                            Outcome::kOld, kReplaceFailedText, 1, 0, 1},
        ReplacementStepCase{"RenameFails", Op::kMove, "tmp.tmp", win::ERROR_ACCESS_DENIED, false,
                            Outcome::kOld, kReplaceFailedText, 1, 0, 1},
        ReplacementStepCase{"RestartFails", std::nullopt, "", 0, true, Outcome::kOld, u"", 1, 1,
                            1}),
    [](const auto& info) { return std::string(info.param.name); });

// A signed new translator that will not start gives way to the old one, and the user is told so
// before the product page opens.
TEST_F(UpdaterFormTest, ANewTranslatorThatWillNotStartIsRolledBackWithABox) {
  ServeSignedUpdate("new translator");
  PutOldTranslator();
  // These are filled when the box appears, because later steps change the same state. If no box
  // came they stay without a value and the comparisons below fail.
  std::optional<std::string> translator_at_box;
  std::optional<std::u16string> label_at_box;
  std::optional<std::size_t> pages_at_box;
  win::testing::SetMessageBoxResponder([&](const win::testing::MessageBoxRequest&) {
    translator_at_box = TranslatorBytes();
    label_at_box = form_->LblCount().Caption();
    pages_at_box = win::testing::ShellOpens().size();
    return std::optional<int>(win::IDOK);
  });
  // Fails one start only: the new translator's. The old one, started after the roll-back, goes
  // through.
  win::testing::FailNextProcessStart(win::ERROR_BAD_FORMAT);
  Open();

  ClickButton(form_->CmdDown());
  RunUntilClosed();

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text,
            u"更新：" + InFolder("lingvaro") +
                u"\r\nError Number: 75\r\nDescription:The new version could not be started.");
  EXPECT_EQ(boxes[0].request.type & 0xF0u, win::MB_ICONEXCLAMATION);
  EXPECT_EQ(translator_at_box, kOldTranslator) << "the old translator is back before the box";
  EXPECT_EQ(label_at_box, u"升级失败, 新版本无法启动, 已恢复旧版本.");
  EXPECT_EQ(pages_at_box, 0u) << "the box comes before the product page";
  EXPECT_EQ(win::testing::ShellOpens().size(), 1u);
  const auto starts = win::testing::ProcessStarts();
  // The start that failed is not in the list, so the single entry is the roll-back's.
  ASSERT_EQ(starts.size(), 1u) << "the old translator";
  EXPECT_EQ(starts[0].arguments, std::vector<std::u16string>{u"UP"});
  EXPECT_EQ(TranslatorBytes(), kOldTranslator);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
}

// Translators that really start, while the product page is only recorded. The old translator
// is a program that ends at once.
class StartedTranslatorTest : public UpdaterFormTest {
 protected:
  // With recording alone switched off, programs are really run, though the starts are still
  // listed. The old translator therefore has to be a script that can run and not just some text.
  void SetUp() override {
    UpdaterFormTest::SetUp();
    win::testing::RecordProcessStarts(false);
    WriteFileBytes(folder_.File("lingvaro"), kOldProgram);
    std::filesystem::permissions(folder_.File("lingvaro"), kProgramPermissions);
  }
  // Lets a translator waiting at the gate end: the gate closes, or a moment's writer lets a
  // translator through that came to it although the test never opened it.
  void TearDown() override {
    // Closing the writer gives the waiting script an end of file. Without a gate stream, the
    // non-blocking open fails at once when no reader waits or no FIFO exists, so it cannot hang;
    // when one does wait, opening and closing lets it go.
    if (gate_) {
      gate_.reset();
    } else if (const int writer = ::open(gate_path_.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) {
      ::close(writer);
    }
    UpdaterFormTest::TearDown();
  }

  static constexpr const char* kOldProgram = "#!/bin/sh\nexit 0\n";
  // Lies outside the program folder, so what the scripts write does not disturb the checks of that
  // folder's names. It is declared before the gate's path, which is made from it.
  test_support::ScopedTempDir marks_;
  // A translator that waits at this gate runs until the test opens it and closes it again.
  const std::string gate_path_ = marks_.File("gate");
  // Without a value until the test has opened the gate; the idle callback also uses that to do its
  // work only once.
  std::optional<std::ofstream> gate_;
};

// A script that is served and signed as the new translator, and the exit code that the box has to
// name for it.
struct EarlyEndCase {
  const char* name;
  const char* program;
  int exit_code;
};

void PrintTo(const EarlyEndCase& c, std::ostream* out) {
  *out << c.name;
}

class EarlyEndTest : public StartedTranslatorTest,
                     public ::testing::WithParamInterface<EarlyEndCase> {};

// A signed new translator that starts but ends at once (a missing library makes the loader end
// with 127; a crash) gives way to the old one: the backup goes back before the box says what
// happened, the old translator starts again and the product page opens.
TEST_P(EarlyEndTest, TheOldTranslatorComesBack) {
  const EarlyEndCase& c = GetParam();
  ServeSignedUpdate(c.program);
  std::optional<std::string> translator_at_box;
  std::optional<std::u16string> label_at_box;
  std::optional<std::size_t> pages_at_box;
  // Takes the state at the moment of the box, since the order is what matters: the backup is back,
  // the label says so, and the product page is not open yet.
  win::testing::SetMessageBoxResponder([&](const win::testing::MessageBoxRequest&) {
    translator_at_box = TranslatorBytes();
    label_at_box = form_->LblCount().Caption();
    pages_at_box = win::testing::ShellOpens().size();
    return std::optional<int>(win::IDOK);
  });
  Open();

  ClickButton(form_->CmdDown());
  RunUntilClosed();

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.text,
            u"更新：" + InFolder("lingvaro") +
                u"\r\nError Number: 75\r\nDescription:The new version ended as it started "
                u"(exit code " +
                Wide(std::to_string(c.exit_code)) + u").");
  EXPECT_EQ(boxes[0].request.type & 0xF0u, win::MB_ICONEXCLAMATION);
  EXPECT_EQ(translator_at_box, kOldProgram) << "the old translator is back before the box";
  EXPECT_EQ(label_at_box, u"升级失败, 新版本启动后即退出, 已恢复旧版本.");
  EXPECT_EQ(pages_at_box, 0u) << "the box comes before the product page";
  EXPECT_TRUE(form_->UpdateFailed());
  EXPECT_EQ(TranslatorBytes(), kOldProgram);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  const auto opens = win::testing::ShellOpens();
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].file, Url("/lingvaro-pc.html"));
  const auto starts = win::testing::ProcessStarts();
  // Unlike a start that fails, one that ends early is recorded, so both translators are listed,
  // with the same program path and argument.
  ASSERT_EQ(starts.size(), 2u) << "the new translator, then the old one";
  for (const auto& start : starts) {
    EXPECT_EQ(start.program, InFolder("lingvaro"));
    EXPECT_EQ(start.arguments, std::vector<std::u16string>{u"UP"});
  }
}

// The second script kills itself with signal 11, and a death by signal is given as 128 plus its
// number: 139. The ulimit keeps it from leaving a core file.
INSTANTIATE_TEST_SUITE_P(
    Programs, EarlyEndTest,
    ::testing::Values(EarlyEndCase{"EndsWith127", "#!/bin/sh\nexit 127\n", 127},
                      EarlyEndCase{"EndsBySegmentationFault",
                                   "#!/bin/sh\nulimit -c 0\nkill -SEGV $$\n", 139}),
    [](const auto& info) { return std::string(info.param.name); });

// A new translator that reports that its start has finished is kept at once: the backup goes and
// the window closes after the completion notice, with nothing more started.
TEST_F(StartedTranslatorTest, ANewTranslatorThatReportsItsStartIsKept) {
  // The script writes its arguments to a file the test can read, then prints to the file
  // descriptor whose number stands in the environment variable. That output is the report that the
  // updater waits for.
  const std::string new_translator = "#!/bin/sh\nprintf '%s' \"$*\" > '" +
                                     marks_.File("arguments") +
                                     "'\nprintf started >&\"$LINGVARO_START_REPORT\"\n";
  ServeSignedUpdate(new_translator);
  Open();
  std::optional<std::u16string> shown_at_close;
  // The caption is taken as the window unloads, the last moment at which it still shows the
  // notice.
  form_->Unload.Connect([&](int&) { shown_at_close = form_->LblCount().Caption(); });

  ClickButton(form_->CmdDown());
  RunUntilClosed();

  EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_EQ(shown_at_close, u"升级完成.");
  EXPECT_FALSE(form_->UpdateFailed());
  EXPECT_EQ(TranslatorBytes(), new_translator);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  EXPECT_EQ(ReadFileBytes(marks_.File("arguments")), "UP");
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u);
}

// A new translator that never reports (a version that cannot) but still runs after a few
// seconds is kept. Until then the backup stays and the window refuses to close.
TEST_F(StartedTranslatorTest, AQuietNewTranslatorThatRunsOnIsKeptAfterAFewSeconds) {
  ASSERT_EQ(::mkfifo(gate_path_.c_str(), 0600), 0);
  // The shell blocks while opening the FIFO until somebody opens it for writing, and then goes on
  // waiting for a line while that writer stays open.
  const std::string new_translator = "#!/bin/sh\nread line < '" + gate_path_ + "'\n";
  ServeSignedUpdate(new_translator);
  Open();
  std::optional<bool> backup_while_starting;
  std::optional<bool> open_after_close_asked;
  std::optional<bool> exit_enabled;
  std::uint64_t waited_from = 0;
  // Works from inside the updater's own wait, while the message loop is idle. It holds back until
  // the label says that the new version is starting, and after its one run the open gate turns it
  // off.
  const int idle = win::testing::AddIdleCallback([&] {
    if (gate_ || form_->LblCount().Caption() != u"正在启动新版本...")
      return false;
    backup_while_starting = std::filesystem::exists(folder_.File("lingvaro.backup"));
    exit_enabled = form_->CmdExit().Enabled();
    // Sent and not posted, so the form has given its answer when the next line looks whether it is
    // still open.
    win::SendMessageW(form_->hWnd(), win::WM_CLOSE, 0, 0);
    open_after_close_asked = form_->IsLoaded();
    // Opening a FIFO for writing blocks until a reader is there, so getting past this line proves
    // that the script runs. The stream stays open, so the script does not end either.
    gate_.emplace(gate_path_);  // the new translator has come to its gate: it runs
    waited_from = win::testing::Now();
    // Moves the layer's clock past the waiting time instead of sleeping; the empty message then
    // wakes the loop so that the wait looks at the clock again.
    win::testing::AdvanceClock(5000);
    return win::PostThreadMessageW(win::GetCurrentThreadId(), win::WM_NULL, 0, 0) != win::FALSE;
  });

  ClickButton(form_->CmdDown());
  RunUntilClosed();
  // The callback refers to locals of this test, so it is removed before they go.
  win::testing::RemoveIdleCallback(idle);

  EXPECT_EQ(backup_while_starting, true);
  EXPECT_EQ(exit_enabled, false);
  EXPECT_EQ(open_after_close_asked, true);
  EXPECT_GE(win::testing::Now() - waited_from, 5000u);
  EXPECT_TRUE(win::testing::ShownMessageBoxes().empty());
  EXPECT_TRUE(win::testing::ShellOpens().empty());
  EXPECT_FALSE(form_->UpdateFailed());
  EXPECT_EQ(TranslatorBytes(), new_translator);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
}

// When the backup cannot go back either, the label says that the old translator is not back,
// and nothing is started.
TEST_F(UpdaterFormTest, ABackupThatCannotComeBackIsSaidSo) {
  ServeSignedUpdate("new translator");
  PutOldTranslator();
  std::optional<std::u16string> label_at_box;
  win::testing::SetMessageBoxResponder([&](const win::testing::MessageBoxRequest&) {
    label_at_box = form_->LblCount().Caption();
    return std::optional<int>(win::IDOK);
  });
  const std::u16string backup = InFolder("lingvaro.backup");
  // Fails the move that starts from the backup each time it is tried. Moving the download into
  // place has another source path and is not touched.
  win::testing::SetFileOperationObserver(
      [&](win::testing::FileOperation operation, const std::u16string& path) {
        if (operation == win::testing::FileOperation::kMove && path == backup)
          win::testing::FailNextFileOperation(operation, win::ERROR_ACCESS_DENIED);
      });
  win::testing::FailNextProcessStart(win::ERROR_BAD_FORMAT);
  Open();

  ClickButton(form_->CmdDown());
  RunUntilClosed();
  win::testing::SetFileOperationObserver(nullptr);

  EXPECT_EQ(label_at_box, u"升级失败, 新版本无法启动, 旧版本未能恢复.");
  EXPECT_EQ(win::testing::ShownMessageBoxes().size(), 1u);
  // Neither translator is listed: the new one's start was made to fail, and the old one, not being
  // back, was not tried.
  EXPECT_TRUE(win::testing::ProcessStarts().empty());
  EXPECT_EQ(win::testing::ShellOpens().size(), 1u);
}

TEST_F(UpdaterFormTest, ClosingWithoutUpdatingRestartsAnExistingTranslator) {
  ServeOffer();
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "present" : "missing");
    // Clears the starts recorded in the round before, so each count belongs to one window.
    win::testing::ResetLayer();
    std::filesystem::remove(folder_.File("lingvaro"));
    if (present)
      WriteFileBytes(folder_.File("lingvaro"), "translator");
    Open();

    ClickButton(form_->CmdExit());

    EXPECT_FALSE(form_->IsLoaded());
    // Without a failure, closing gives the user the translator back; when there is none, nothing
    // is started and the missing file is not reported.
    EXPECT_EQ(win::testing::ProcessStarts().size(), present ? 1u : 0u);
    EXPECT_TRUE(win::testing::ShellOpens().empty());
  }
}

// The command line names a file of the program folder, never a path elsewhere.
TEST_F(UpdaterFormTest, ANameThatIsNotAPlainFileNameIsRefused) {
  ServeSignedUpdate("new translator");
  PutOldTranslator();
  // Besides empty names, dot names and names with a slash, "a..b" is refused too, though it has no
  // separator: two dots in a row are enough.
  for (const char16_t* name :
       {u"", u".", u"..", u"../lingvaro", u"bin/lingvaro", u"/bin/sh", u"lingvaro/..", u"a..b"}) {
    const std::u16string shown(name);
    SCOPED_TRACE(std::string(shown.begin(), shown.end()));
    win::testing::ResetLayer();
    AnswerBoxes();
    UpdaterSetup setup = Setup();
    setup.exe_name = name;
    Open(setup);

    const auto boxes = win::testing::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, u"更新：" + Folder() + u"/" + shown +
                                         u"\r\nError Number: 53\r\nDescription:File not found");
    EXPECT_FALSE(form_->CmdDown().Enabled()) << "nothing to update";
    // The button is disabled, so this click must do nothing; the request count after the loop
    // would show a download.
    ClickButton(form_->CmdDown());

    ClickButton(form_->CmdExit());
    EXPECT_TRUE(win::testing::ProcessStarts().empty());
    EXPECT_EQ(win::testing::ShellOpens().size(), 1u);
  }
  // Eight names, one window each, one record each. The layer's reset does not clear the server's
  // count, which runs through the whole loop.
  EXPECT_EQ(server_.RequestCount(), 8u) << "only the record was read, once per start";
  EXPECT_EQ(TranslatorBytes(), kOldTranslator);
}

// A download that stalls halfway.
test_support::CannedReply StalledHalfway(const std::string& bytes) {
  test_support::CannedReply reply = test_support::CannedReply::Text(200, bytes);
  // For a body of 262144 bytes the server stops after 131072, so progress has been reported but
  // the file cannot be complete.
  reply.stall_after_body_bytes = bytes.size() / 2;
  return reply;
}

TEST_F(UpdaterFormTest, StopCancelsTheDownloadAndGivesUpdateBack) {
  const std::string new_translator = PatternBytes(256 * 1024);
  ServeSignedUpdate(new_translator);
  server_.SetReply(kDownloadPath, StalledHalfway(new_translator));
  PutOldTranslator();
  Open();

  ClickButton(form_->CmdDown());
  // Waits for bytes of the program itself, so Stop comes when the signature has already arrived
  // and has to be cleaned up as well.
  RunUntilDownloading();
  ClickButton(form_->CmdCancel());

  // Checked without running the loop in between: Stop takes effect within the click.
  EXPECT_TRUE(form_->CmdDown().Enabled());
  EXPECT_FALSE(form_->CmdCancel().Enabled());
  EXPECT_TRUE(form_->Downer1()->Entries().empty());
  // The held reply is let go, the workers end and their messages are handled before the label is
  // read; a late failure notice would show up by then.
  server_.ReleaseStalls();
  win::testing::WaitForAsyncDownloadWorkers();
  win::testing::PumpMessages();
  EXPECT_EQ(form_->LblCount().Caption().find(u"失败"), std::u16string::npos) << "nothing failed";
  EXPECT_EQ(TranslatorBytes(), kOldTranslator);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});

  ClickButton(form_->CmdExit());
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u)
      << "nothing failed, so the translator restarts";
}

enum class CloseBy { kExit, kCloseCommand };

struct CloseMidwayCase {
  const char* name;
  const char* stalled;  // the file under way when the window closes: the signature or the program
  bool failed_before;   // an earlier attempt failed, so closing opens the product page
  CloseBy close_by;
};

void PrintTo(const CloseMidwayCase& c, std::ostream* out) {
  *out << c.name;
}

class CloseMidwayTest : public UpdaterFormTest,
                        public ::testing::WithParamInterface<CloseMidwayCase> {};

// Closing the window while a file of the update is on its way leaves only the translator: not
// the partial file, and not the signature that had arrived already.
TEST_P(CloseMidwayTest, LeavesNothingOfTheUpdate) {
  const CloseMidwayCase& c = GetParam();
  const std::string new_translator = PatternBytes(256 * 1024);
  ServeSignedUpdate(new_translator);
  PutOldTranslator();
  Open();
  // The first attempt is ended by a server error; the reply set after this block replaces that
  // one, so the second attempt gets under way.
  if (c.failed_before) {
    server_.SetReply(kDownloadPath, test_support::CannedReply::Text(503, "busy"));
    ClickButton(form_->CmdDown());
    RunUntilDownloadsEnd();
    ASSERT_TRUE(form_->UpdateFailed());
  }
  // Compared as text, since comparing the two pointers would compare addresses.
  const bool signature = std::string(c.stalled) == kSignaturePath;
  server_.SetReply(c.stalled,
                   StalledHalfway(signature ? maker_.Sign(new_translator) : new_translator));
  const std::u16string stalled_file = InFolder(signature ? "tmp.sig" : "tmp.tmp");
  // The label cannot serve as the sign here: it does not show the signature's progress, and before
  // a second attempt it still holds the failure text. The key of a progress event names the file
  // being written.
  bool under_way = false;
  form_->Downer1()->DownProgress.Connect(
      [&](std::uint64_t, std::uint64_t, const std::u16string& key) {
        under_way = under_way || key == stalled_file;
      });

  ClickButton(form_->CmdDown());
  RunUntil([&] { return under_way; });
  if (c.close_by == CloseBy::kExit)
    ClickButton(form_->CmdExit());
  else
    win::SendMessageW(form_->hWnd(), win::WM_CLOSE, 0, 0);
  // Closed at once, although the server still holds half of the file back.
  ASSERT_FALSE(form_->IsLoaded());
  // Lets the download workers end before the folder is listed, so nothing is still at work on a
  // partial file.
  win::testing::WaitForAsyncDownloadWorkers();

  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  EXPECT_EQ(TranslatorBytes(), kOldTranslator);
  EXPECT_EQ(win::testing::ProcessStarts().size(), c.failed_before ? 0u : 1u);
  EXPECT_EQ(win::testing::ShellOpens().size(), c.failed_before ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMoment, CloseMidwayTest,
    ::testing::Values(
        CloseMidwayCase{"ExitWhileTheProgramArrives", kDownloadPath, false, CloseBy::kExit},
        CloseMidwayCase{"CloseCommandWhileTheProgramArrives", kDownloadPath, false,
                        CloseBy::kCloseCommand},
        CloseMidwayCase{"ExitWhileTheSignatureArrives", kSignaturePath, false, CloseBy::kExit},
        CloseMidwayCase{"ExitDuringASecondAttempt", kDownloadPath, true, CloseBy::kExit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterFormTest, UpdateWithoutAnAddressReportsThatTheReadCannotStart) {
  server_.SetReply(kRecordPath, test_support::CannedReply::NotFound());
  Open();

  // Update is enabled even when nothing was offered, so the click reaches the downloader with no
  // address. The box with the caption "Error" is the downloader's own, not the form's.
  ClickButton(form_->CmdDown());

  const auto boxes = win::testing::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.caption, u"Error");
  EXPECT_FALSE(form_->CmdDown().Enabled()) << "Update stays off until Stop";
  ClickButton(form_->CmdCancel());
  EXPECT_TRUE(form_->CmdDown().Enabled());
}

// Pixels of a button's text colour inside its frame: an enabled button's caption is drawn in
// the button text colour, a disabled one's in grey.
bool DrawnEnabled(framework::CommandButton& button) {
  // Leaves out three pixels at each side, where the frame could hold the same colour. A single
  // pixel of the text colour is enough for an enabled caption.
  win::RECT area{};
  win::GetClientRect(button.hWnd(), &area);
  const win::COLORREF text = win::GetSysColor(win::COLOR_BTNTEXT);
  for (int y = area.top + 3; y < area.bottom - 3; ++y)
    for (int x = area.left + 3; x < area.right - 3; ++x)
      if (win::testing::WindowPixel(button.hWnd(), x, y) == text)
        return true;
  return false;
}

TEST_F(UpdaterFormTest, ButtonsAreDrawnAsEnabledOrDisabledThroughTheUpdate) {
  // The download that arrives is not the one signed, so an error box ends the update.
  ServeSignedUpdate("new translator");
  server_.SetReply(kDownloadPath, StalledHalfway(PatternBytes(256 * 1024)));
  PutOldTranslator();
  Open();
  EXPECT_TRUE(DrawnEnabled(form_->CmdDown()));
  EXPECT_FALSE(DrawnEnabled(form_->CmdCancel()));

  ClickButton(form_->CmdDown());
  RunUntilDownloading();
  // Handles the pending paint messages first, because the checks below read pixels and not the
  // Enabled property.
  win::testing::PumpMessages();
  EXPECT_FALSE(DrawnEnabled(form_->CmdDown())) << "during the download";
  EXPECT_TRUE(DrawnEnabled(form_->CmdCancel())) << "during the download";

  server_.ReleaseStalls();
  RunUntilDownloadsEnd();
  win::testing::PumpMessages();
  ASSERT_EQ(win::testing::ShownMessageBoxes().size(), 1u);
  EXPECT_TRUE(DrawnEnabled(form_->CmdDown())) << "after the download and its error box";
  EXPECT_FALSE(DrawnEnabled(form_->CmdCancel())) << "after the download and its error box";
  EXPECT_TRUE(DrawnEnabled(form_->CmdExit()));
}

// The label's pixels above the progress bar, as the window shows them.
std::vector<win::COLORREF> LabelPixels(UpdaterForm& form) {
  std::vector<win::COLORREF> pixels;
  // A strip of 16 rows and 411 columns at fixed places of the form's layout; if the label is
  // moved, these ranges have to follow.
  for (int y = 236; y < 252; ++y)
    for (int x = 2; x < 413; ++x)
      pixels.push_back(win::testing::WindowPixel(form.hWnd(), x, y));
  return pixels;
}

// The waits of the replacement keep the message loop running: the window answers and repaints
// while the old translator settles, and the completion notice is on screen before it closes.
TEST_F(UpdaterFormTest, TheWindowRepaintsWhileItWaitsAndShowsTheCompletionNotice) {
  const std::string new_translator = PatternBytes(100 * 1024);
  ServeSignedUpdate(new_translator);
  PutOldTranslator();
  Open();
  // Paints the completion text by hand to get a picture to compare with, then clears it so that
  // the update starts from an empty label.
  form_->LblCount().SetCaption(u"升级完成.");
  win::testing::PumpMessages();
  const std::vector<win::COLORREF> notice = LabelPixels(*form_);
  form_->LblCount().SetCaption(u"");
  win::testing::PumpMessages();
  // If the text left no trace in this strip, the comparison at the end would pass whatever was
  // shown.
  ASSERT_TRUE(LabelPixels(*form_) != notice);

  std::vector<std::uint64_t> idle_while_settling;
  // A backup beside a translator that still has its old bytes marks the time between the backup
  // and the rename. An idle call in that time means that the loop was running during the wait.
  const int idle = win::testing::AddIdleCallback([&] {
    if (std::filesystem::exists(folder_.File("lingvaro.backup")) &&
        TranslatorBytes() == kOldTranslator) {
      idle_while_settling.push_back(win::testing::Now());
    }
    return false;
  });
  std::optional<std::vector<win::COLORREF>> shown_at_close;
  // The pixels are read while the window unloads and can still be read; after the close there
  // would be nothing to compare.
  form_->Unload.Connect([&](int&) { shown_at_close = LabelPixels(*form_); });

  ClickButton(form_->CmdDown());
  RunUntilClosed();
  win::testing::RemoveIdleCallback(idle);

  EXPECT_FALSE(idle_while_settling.empty()) << "the message loop ran during the settling wait";
  ASSERT_TRUE(shown_at_close.has_value());
  EXPECT_TRUE(*shown_at_close == notice) << "the completion notice was painted before the close";
  EXPECT_TRUE(TranslatorBytes() == new_translator);
}

// The window stays open to the user while the old translator settles: closing it then keeps the
// old translator, restarts it and leaves nothing of the update behind.
TEST_F(UpdaterFormTest, ClosingWhileTheOldTranslatorSettlesKeepsIt) {
  ServeSignedUpdate(PatternBytes(100 * 1024));
  PutOldTranslator();
  Open();
  bool closed = false;
  // The backup's presence shows that the replacement is in its wait before the rename; the flag
  // makes sure that the window is asked to close only once.
  const int idle = win::testing::AddIdleCallback([&] {
    if (closed || !std::filesystem::exists(folder_.File("lingvaro.backup")))
      return false;
    closed = true;
    // Posted and not sent, so the form closes from its own message loop during the wait and not
    // from inside this callback.
    return win::PostMessageW(form_->hWnd(), win::WM_CLOSE, 0, 0) != win::FALSE;
  });

  ClickButton(form_->CmdDown());
  RunUntilClosed();
  win::testing::RemoveIdleCallback(idle);

  EXPECT_TRUE(closed);
  EXPECT_EQ(TranslatorBytes(), kOldTranslator);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"lingvaro"});
  // Closing during the wait counts as leaving without a failure: the old translator is started and
  // no product page opens.
  EXPECT_EQ(win::testing::ProcessStarts().size(), 1u);
  EXPECT_TRUE(win::testing::ShellOpens().empty());
}

TEST_F(UpdaterFormTest, SetupTakesTheCommandLineTheMakersServerAndTheUpdateKeySetting) {
  // The blanks around and inside the command line have to survive, since the whole text is taken
  // as the file name.
  framework::App::SetCommand(u" lingvaro beta ");
  framework::SaveSetting(u"Lingvaro", u"Services", u"MakerServer", u"http://127.0.0.1:8123");

  UpdaterSetup setup = ReadUpdaterSetup();

  EXPECT_EQ(setup.exe_name, u" lingvaro beta ");
  EXPECT_EQ(setup.program_folder, framework::App::Path());
  // The two addresses are made from the configured server and fixed paths, so one setting moves
  // both.
  EXPECT_EQ(setup.record_address, u"http://127.0.0.1:8123/LVRenovix/Renovix2.txt");
  EXPECT_EQ(setup.product_page, u"http://127.0.0.1:8123/lingvaro-pc.html");
  EXPECT_EQ(setup.update_key, u"") << "the tests are built without a maker's key";

  // The setup is read afresh at each call, so the key saved now appears in the next one without a
  // restart.
  framework::SaveSetting(u"Lingvaro", u"Services", u"UpdateKey", maker_.PublicKeyText());
  EXPECT_EQ(ReadUpdaterSetup().update_key, maker_.PublicKeyText());
}

}  // namespace
}  // namespace updater
