// The updater's window: shows the offered version and notes, downloads the new translator and its
// signature with progress, replaces the old executable with it once the signature proves it is the
// maker's, starts it with "UP" in a minimised window and keeps the old one's backup until the new
// one shows that it runs (a new one that ends before gives way to the old one again). Closed
// without an update, it restarts the translator the same way (or, after a failed update, opens
// the product page instead). Closed midway, it stops the update and removes every file the
// update made; a read cancelled in the instant it completes may still leave its file, which the
// next start of the updater removes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/forms/command_button.h"
#include "framework/forms/form.h"
#include "framework/forms/label.h"
#include "framework/forms/text_box.h"
#include "framework/forms/timer_control.h"
#include "platform/system/kernel_objects.h"
#include "updater/downloader.h"
#include "updater/update_failure.h"
#include "updater/update_paths.h"
#include "updater/updater_setup.h"

namespace updater {

class UpdaterForm : public framework::Form {
 public:
  explicit UpdaterForm(UpdaterSetup setup);

  // Starts reading `url` into `file_name` in the program folder; `caption` is not used.
  void DownaFile(std::u16string_view caption, std::u16string_view url,
                 std::u16string_view file_name);

  framework::TextBox& Text1() { return text1_; }
  framework::Label& LblCount() { return lbl_count_; }
  framework::CommandButton& CmdDown() { return cmd_down_; }
  framework::CommandButton& CmdCancel() { return cmd_cancel_; }
  framework::CommandButton& CmdExit() { return cmd_exit_; }
  win::HWND ProgressBar() const { return progress_; }
  Downloader* Downer1() const { return downer_.get(); }
  const std::u16string& DownloadUrl() const { return download_url_; }
  bool UpdateFailed() const { return update_failed_; }

 private:
  void LayOut();
  void OnLoad();
  void SizeClientArea();
  void ConnectDownloader();
  void ReadUpdateRecord();
  void RefuseTranslatorName();
  void StartUpdate();
  void OnDownProgress(std::uint64_t received, std::uint64_t total, const std::u16string& key);
  void OnDownComplete(std::uint64_t total, const std::u16string& key);
  void ReplaceTranslator(std::uint64_t total);
  void StartNewTranslator();
  // Waits, with the message loop running, until the started translator reports that its start
  // has finished or ends, for kStartProofMs at most; says why when it ended first.
  std::optional<ReplacementFailure> AwaitStart(win::HANDLE process);
  void RollBack(const ReplacementFailure& failure, std::u16string_view what_happened);
  void ShowFailureBox(const ReplacementFailure& failure);
  void ShowReplacementFailure(const ReplacementFailure& failure);
  void OnDownError(const std::u16string& key);
  void OnDownAllComplete();
  void SwapButtons(bool downloading);
  // Lets `ms` pass on the layer's clock with the message loop running, so the window repaints
  // and answers meanwhile, or less once `until` holds; false when the window was closed
  // meanwhile.
  bool PauseWithMessages(int ms, const std::function<bool()>& until = {});
  void OnQueryUnload(int& cancel, int mode);
  void OnUnload();
  // Starts the translator with "UP"; says why when it cannot. With `watched`, the translator
  // can report that its start has finished, and *watched gets its process.
  std::optional<ReplacementFailure> StartTranslator(win::OwnedHandle* watched = nullptr);

  UpdaterSetup setup_;
  UpdateFiles files_;
  framework::TextBox& text1_ = AddControl<framework::TextBox>(u"Text1");
  framework::Label& lbl_count_ = AddControl<framework::Label>(u"lblCount");
  framework::CommandButton& cmd_down_ = AddControl<framework::CommandButton>(u"cmdDown");
  framework::CommandButton& cmd_cancel_ = AddControl<framework::CommandButton>(u"cmdCancel");
  framework::CommandButton& cmd_exit_ = AddControl<framework::CommandButton>(u"cmdExit");
  framework::Timer& tmr_pause_ = AddControl<framework::Timer>(u"tmrPause");
  std::shared_ptr<Downloader> downer_;
  win::HWND progress_ = nullptr;
  std::u16string download_url_;
  std::u16string save_path_;
  bool update_failed_ = false;
  bool replaced_ = false;        // the new translator is in place and the backup kept
  bool awaiting_start_ = false;  // the new translator has started and not yet shown it runs
  bool pause_elapsed_ = false;
};

}  // namespace updater
