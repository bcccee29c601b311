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
// Stop has nothing left to stop and stays off, while Exit may still close the window.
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
  lbl_count_.SetCaption(u"升级完成.");
  update_failed_ = false;
  if (PauseWithMessages(kDoneNoticeMs))
    UnloadForm();
}

void UpdaterForm::ShowReplacementFailure(const ReplacementFailure& failure) {
  framework::MsgBox(u"更新：" + TranslatorPathForMessage(setup_.program_folder, setup_.exe_name) +
                        u"\r\nError Number: " + Decimal(failure.number) + u"\r\nDescription:" +
                        failure.description,
                    win::MB_OK | win::MB_ICONEXCLAMATION);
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

bool UpdaterForm::PauseWithMessages(int ms) {
  pause_elapsed_ = false;
  tmr_pause_.SetInterval(ms);
  tmr_pause_.SetEnabled(true);
  framework::RunModalLoop([this] { return pause_elapsed_ || !IsLoaded(); });
  tmr_pause_.SetEnabled(false);
  return IsLoaded();
}

// Closing in the middle of an update (Exit, the window's close command) leaves nothing of it
// behind: the pending reads end with the window (each removes its partial file as it stops, and
// their later notifications have nowhere to go), and what the update had written already goes
// too. A refused name never started an update.
void UpdaterForm::OnUnload() {
  downer_.reset();
  if (!replaced_ && IsPlainFileName(setup_.exe_name))
    RemoveUpdateFiles(files_);
  if (update_failed_) {
    win::ShellExecuteW(nullptr, nullptr, setup_.product_page.c_str(), nullptr, nullptr,
                       win::SW_SHOWNORMAL);
  } else {
    RestartTranslator();
  }
}

// The backup goes once the new translator runs. A new translator that cannot be started gives way
// to the old one again, the box says so, and the product page offers the update by hand.
void UpdaterForm::RestartTranslator() {
  if (!replaced_) {
    StartTranslator();
    return;
  }
  const std::optional<ReplacementFailure> failure = StartTranslator();
  if (!failure) {
    RemoveUpdateFiles(files_);
    return;
  }
  const bool restored = RestoreBackup(files_);
  ShowReplacementFailure(*failure);
  if (restored)
    StartTranslator();
  win::ShellExecuteW(nullptr, nullptr, setup_.product_page.c_str(), nullptr, nullptr,
                     win::SW_SHOWNORMAL);
}

// The translator gets "UP" as one argument, never a command line to be split.
std::optional<ReplacementFailure> UpdaterForm::StartTranslator() {
  if (!FileExists(files_.translator))
    return StartFailure(win::ERROR_FILE_NOT_FOUND);
  win::STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = win::STARTF_USESHOWWINDOW;
  startup.wShowWindow = win::SW_SHOWMINIMIZED;
  win::PROCESS_INFORMATION process{};
  if (!win::CreateProcessArgvW(files_.translator.c_str(), {u"UP"}, nullptr, &startup, &process))
    return StartFailure(win::GetLastError());
  const win::OwnedHandle process_handle(process.hProcess);
  const win::OwnedHandle thread_handle(process.hThread);
  return std::nullopt;
}

}  // namespace updater
