#include "updater/updater_form.h"

#include "core/http_fetch.h"
#include "core/platform_services.h"
#include "framework/forms/message_loop.h"
#include "framework/msgbox.h"
#include "framework/resources.h"
#include "framework/runtime_error.h"
#include "framework/std_picture.h"
#include "platform/controls/combobox/commctrl.h"
#include "platform/controls/progress/progress.h"
#include "platform/net/connectivity.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/shell/start_report.h"
#include "platform/system/last_error.h"
#include "platform/window/window.h"
#include "updater/failure_text.h"
#include "updater/progress_text.h"
#include "updater/replacement.h"
#include "updater/update_record.h"
#include "updater/update_signature.h"

namespace updater {

namespace {

// The system lets go of a translator that has just ended before its file is replaced.
constexpr int kSettleMs = 3000;
// The completion notice stays this long before the window closes.
constexpr int kDoneNoticeMs = 1000;
// A new translator that still runs this long after its start runs, even if it never reports
// that its start has finished (a version that cannot).
constexpr int kStartProofMs = 5000;
// The label while the new translator starts, and after it could not start or ended at once.
constexpr std::u16string_view kStartingText = u"正在启动新版本...";
constexpr std::u16string_view kWouldNotStartText = u"升级失败, 新版本无法启动";
constexpr std::u16string_view kEndedAtStartText = u"升级失败, 新版本启动后即退出";
constexpr std::u16string_view kRestoredText = u", 已恢复旧版本.";
constexpr std::u16string_view kNotRestoredText = u", 旧版本未能恢复.";
constexpr double kClientWidth = 6255;
constexpr double kClientHeight = 4695;
constexpr int kHttpNotFound = 404;
// The updater's own window icon, linked from its resource list.
constexpr std::u16string_view kIconResource = u"RENOVIX_ICON";

std::u16string Decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

UpdaterForm::UpdaterForm(UpdaterSetup setup)
    : Form(u"frmMain"),
      setup_(std::move(setup)),
      files_(FilesOfUpdate(setup_.program_folder, setup_.exe_name)) {
  LayOut();
  Initialize.Connect([] {
    const win::INITCOMMONCONTROLSEX init{sizeof(win::INITCOMMONCONTROLSEX),
                                         win::ICC_PROGRESS_CLASS};
    win::InitCommonControlsEx(&init);
  });
  Load.Connect([this] { OnLoad(); });
  QueryUnload.Connect([this](int& cancel, int mode) { OnQueryUnload(cancel, mode); });
  Unload.Connect([this](int&) { OnUnload(); });
  cmd_down_.Click.Connect([this] { StartUpdate(); });
  cmd_cancel_.Click.Connect([this] {
    SwapButtons(false);
    if (downer_)
      downer_->CancelAllDown();
    RemoveUpdateFiles(files_);
  });
  cmd_exit_.Click.Connect([this] { UnloadForm(); });
  tmr_pause_.Tick.Connect([this] {
    pause_elapsed_ = true;
    tmr_pause_.SetEnabled(false);
  });
}

void UpdaterForm::LayOut() {
  SetCaption(u"更新");
  SetBorderStyle(framework::FormBorderStyle::kFixedSingle);
  SetMinButton(false);
  SetMaxButton(false);
  SetStartUpPosition(framework::StartUpPosition::kCenterScreen);
  if (const auto icon = framework::FindResource(kIconResource, u"ICON"))
    SetIcon(framework::LoadPicture(*icon));
  text1_.SetText(u"");
  text1_.SetMultiLine(true);
  text1_.SetScrollBars(framework::ScrollBars::kVertical);
  text1_.Move(30, 30, 6195, 3465);
  lbl_count_.SetCaption(u"");
  lbl_count_.SetBackStyle(framework::BackStyle::kTransparent);
  lbl_count_.Move(30, 3540, 6165, 255);
  cmd_down_.SetCaption(u"更新(&U)");
  cmd_down_.Move(900, 4260, 1155, 375);
  cmd_cancel_.SetCaption(u"停止(&S)");
  cmd_cancel_.Move(2565, 4260, 1155, 375);
  cmd_cancel_.SetEnabled(false);
  cmd_exit_.SetCaption(u"退出(&E)");
  cmd_exit_.Move(4230, 4260, 1155, 375);
  tmr_pause_.SetEnabled(false);
}

void UpdaterForm::OnLoad() {
  SizeClientArea();
  progress_ = win::CreateWindowExW(0, win::PROGRESS_CLASSW, u"", win::WS_CHILD | win::WS_VISIBLE, 3,
                                   252, 410, 20, hWnd(), nullptr, nullptr, nullptr);
  downer_ = Downloader::Create(hWnd());
  ConnectDownloader();
  ReadUpdateRecord();
  if (!IsPlainFileName(setup_.exe_name)) {
    RefuseTranslatorName();
    return;
  }
  RemoveLeftoversOfKilledUpdates(files_);
}

// The layout is measured in the client area: the window grows by its caption and borders.
void UpdaterForm::SizeClientArea() {
  Move(Left(), Top(), kClientWidth + Width() - ScaleWidth(),
       kClientHeight + Height() - ScaleHeight());
}

void UpdaterForm::ConnectDownloader() {
  downer_->DownProgress.Connect(
      [this](std::uint64_t received, std::uint64_t total, const std::u16string& key) {
        OnDownProgress(received, total, key);
      });
  downer_->DownError.Connect([this](const std::u16string& key) { OnDownError(key); });
  downer_->DownComplete.Connect(
      [this](std::uint64_t total, const std::u16string& key) { OnDownComplete(total, key); });
  downer_->DownAllComplete.Connect(
      [this](const std::vector<std::u16string>&) { OnDownAllComplete(); });
}

// A stale cached copy must not hide a new record, so the cache entry goes first.
void UpdaterForm::ReadUpdateRecord() {
  core::PlatformSystemServices system;
  core::XmlHttpClient http;
  const std::string ansi_address = system.UnicodeToAnsi(setup_.record_address);
  win::DeleteUrlCacheEntryA(ansi_address.c_str());
  const std::optional<OfferedUpdate> offer =
      ReadOfferedUpdate(core::HttpGetBody(http, system, setup_.record_address, true));
  text1_.SetText(OfferText(offer));
  download_url_ = offer ? offer->download_address : std::u16string();
}

// A command line that is not a plain file name names no translator of this folder: nothing can
// be updated, and closing opens the product page instead of starting anything.
void UpdaterForm::RefuseTranslatorName() {
  ShowReplacementFailure(FileOperationFailure(win::ERROR_FILE_NOT_FOUND));
  cmd_down_.SetEnabled(false);
}

// The signature is read first: a small file, and without it the download would be refused.
void UpdaterForm::StartUpdate() {
  SwapButtons(true);
  if (downer_)
    downer_->BeginDown(download_url_ + std::u16string(kSignatureSuffix), files_.signature,
                       kLargestSignatureFile);
}

void UpdaterForm::DownaFile(std::u16string_view /*caption*/, std::u16string_view url,
                            std::u16string_view file_name) {
  save_path_ = JoinProgramPath(setup_.program_folder, file_name);
  if (downer_)
    downer_->BeginDown(url, save_path_, kLargestTranslatorFile);
}

void UpdaterForm::OnDownProgress(std::uint64_t received, std::uint64_t total,
                                 const std::u16string& key) {
  if (key != files_.download)
    return;
  lbl_count_.SetCaption(ProgressText(received, total));
  if (progress_)
    win::SendMessageW(progress_, win::PBM_SETPOS, ProgressPosition(received, total), 0);
}

void UpdaterForm::OnDownComplete(std::uint64_t total, const std::u16string& key) {
  if (key == files_.signature)
    DownaFile(u"", download_url_, core::kUpdateDownloadName);
  else
    ReplaceTranslator(total);
}

// Runs inside the download control's completion; the pauses keep the message loop running, so
// Stop has nothing left to stop and stays off, while Exit may still close the window until the
// new translator is in place.
void UpdaterForm::ReplaceTranslator(std::uint64_t total) {
  const auto alive = KeepAlive();
  cmd_cancel_.SetEnabled(false);
  if (const auto failure = PrepareReplacement(files_, total, setup_.update_key)) {
    ShowReplacementFailure(*failure);
    return;
  }
  if (!PauseWithMessages(kSettleMs)) {
    RemoveUpdateFiles(files_);
    return;
  }
  if (const auto failure = CommitReplacement(files_)) {
    ShowReplacementFailure(*failure);
    return;
  }
  replaced_ = true;
  StartNewTranslator();
}

// The backup stays until the new translator shows that it runs: it reports that its start has
// finished, or it still runs after kStartProofMs. Meanwhile the window cannot be closed, so that
// no new translator that dies at its start is left without the old one to go back to.
void UpdaterForm::StartNewTranslator() {
  lbl_count_.SetCaption(std::u16string(kStartingText));
  cmd_exit_.SetEnabled(false);
  awaiting_start_ = true;
  win::OwnedHandle process;
  std::optional<ReplacementFailure> failure = StartTranslator(&process);
  const bool started = !failure;
  if (started)
    failure = AwaitStart(process.get());
  process.reset();
  awaiting_start_ = false;
  if (!IsLoaded())
    return;
  if (failure) {
    RollBack(*failure, started ? kEndedAtStartText : kWouldNotStartText);
    return;
  }
  RemoveUpdateFiles(files_);
  lbl_count_.SetCaption(u"升级完成.");
  update_failed_ = false;
  if (PauseWithMessages(kDoneNoticeMs))
    UnloadForm();
}

std::optional<ReplacementFailure> UpdaterForm::AwaitStart(win::HANDLE process) {
  win::DWORD state = win::START_PENDING;
  PauseWithMessages(kStartProofMs, [&] {
    return !win::GetProcessStartState(process, &state) || state != win::START_PENDING;
  });
  win::DWORD exit_code = win::STILL_ACTIVE;
  win::GetExitCodeProcess(process, &exit_code);
  if (state == win::START_REPORTED || exit_code == win::STILL_ACTIVE)
    return std::nullopt;
  return EarlyEndFailure(exit_code);
}

// A new translator that could not be started, or ended before it showed that it runs, gives way
// to the old one again: the label and the box say so, the old translator starts and the product
// page offers the update by hand. The update is over, and the window closes.
void UpdaterForm::RollBack(const ReplacementFailure& failure, std::u16string_view what_happened) {
  const bool restored = RestoreBackup(files_);
  lbl_count_.SetCaption(std::u16string(what_happened) +
                        std::u16string(restored ? kRestoredText : kNotRestoredText));
  update_failed_ = true;
  ShowFailureBox(failure);
  if (restored)
    StartTranslator();
  win::ShellExecuteW(nullptr, nullptr, setup_.product_page.c_str(), nullptr, nullptr,
                     win::SW_SHOWNORMAL);
  UnloadForm();
}

void UpdaterForm::ShowFailureBox(const ReplacementFailure& failure) {
  framework::MsgBox(u"更新：" + TranslatorPathForMessage(setup_.program_folder, setup_.exe_name) +
                        u"\r\nError Number: " + Decimal(failure.number) + u"\r\nDescription:" +
                        failure.description,
                    win::MB_OK | win::MB_ICONEXCLAMATION);
}

void UpdaterForm::ShowReplacementFailure(const ReplacementFailure& failure) {
  ShowFailureBox(failure);
  update_failed_ = true;
  lbl_count_.SetCaption(u"更新失败，请重试！");
}

// A signature that the server does not have means the update is not signed: that is told as a
// refused download is. Any other failure is a failed download, which the label explains.
void UpdaterForm::OnDownError(const std::u16string& key) {
  const DownloadFailure& failure = downer_->LastFailure();
  RemoveUpdateFiles(files_);
  if (key == files_.signature && failure.http_status == kHttpNotFound) {
    ShowReplacementFailure(InvalidDownload(std::u16string(kNoSignatureText)));
    return;
  }
  lbl_count_.SetCaption(DownloadFailureText(failure));
  update_failed_ = true;
}

void UpdaterForm::OnDownAllComplete() {
  SwapButtons(false);
}

void UpdaterForm::SwapButtons(bool downloading) {
  cmd_cancel_.SetEnabled(downloading);
  cmd_down_.SetEnabled(!downloading);
}

bool UpdaterForm::PauseWithMessages(int ms, const std::function<bool()>& until) {
  pause_elapsed_ = false;
  tmr_pause_.SetInterval(ms);
  tmr_pause_.SetEnabled(true);
  framework::RunModalLoop([&] { return pause_elapsed_ || !IsLoaded() || (until && until()); });
  tmr_pause_.SetEnabled(false);
  return IsLoaded();
}

// While the new translator starts, the window waits for its outcome: a close asked for by the
// user or the program is refused (the window closes by itself a moment later), the session's end
// is not.
void UpdaterForm::OnQueryUnload(int& cancel, int mode) {
  if (awaiting_start_ &&
      (mode == framework::kUnloadFormControlMenu || mode == framework::kUnloadCode)) {
    cancel = 1;
  }
}

// Closing in the middle of an update (Exit, the window's close command) leaves nothing of it
// behind: the pending reads end with the window (each removes its partial file as it stops, and
// their later notifications have nowhere to go), and what the update had written already goes
// too. A refused name never started an update. Once the new translator is in place, the update
// started a translator and told how it went before the window closed (only a session's end
// can close it sooner, and then the backup stays, as after a killed update).
void UpdaterForm::OnUnload() {
  downer_.reset();
  if (replaced_)
    return;
  if (IsPlainFileName(setup_.exe_name))
    RemoveUpdateFiles(files_);
  if (update_failed_) {
    win::ShellExecuteW(nullptr, nullptr, setup_.product_page.c_str(), nullptr, nullptr,
                       win::SW_SHOWNORMAL);
  } else {
    StartTranslator();
  }
}

// The translator gets "UP" as one argument, never a command line to be split.
std::optional<ReplacementFailure> UpdaterForm::StartTranslator(win::OwnedHandle* watched) {
  if (!FileExists(files_.translator))
    return StartFailure(win::ERROR_FILE_NOT_FOUND);
  win::STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = win::STARTF_USESHOWWINDOW | (watched ? win::STARTF_REPORTSTART : 0);
  startup.wShowWindow = win::SW_SHOWMINIMIZED;
  win::PROCESS_INFORMATION process{};
  if (!win::CreateProcessArgvW(files_.translator.c_str(), {u"UP"}, nullptr, &startup, &process))
    return StartFailure(win::GetLastError());
  win::OwnedHandle process_handle(process.hProcess);
  const win::OwnedHandle thread_handle(process.hThread);
  if (watched)
    *watched = std::move(process_handle);
  return std::nullopt;
}

}  // namespace updater
