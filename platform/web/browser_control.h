// One browser window: its page, the page that is loading, the background fetches of pages,
// style sheets, images and sounds, scrolling, and the mouse.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/web/page.h"
#include "platform/window/message_ids.h"

namespace win::detail::web {

// What a background fetch of a browser is for.
enum class BrowserFetch { kPage, kStyleSheet, kImage, kSound };

struct BrowserDownload {
  BrowserFetch purpose;
  std::string address;
};

// A page on its way: fetched and guarded, waiting for its style sheets.
struct LoadingPage {
  std::size_t record = 0;
  std::string address;
  std::string html;
  std::map<std::string, std::string> stylesheets;
  std::size_t waiting = 0;
};

class BrowserControl final : public PageHost {
 public:
  // Messages the window sends itself.
  static constexpr UINT kDownloadMessage = WM_USER + 0x100;  // lParam: the download's event
  static constexpr UINT kSoundEndMessage = WM_USER + 0x101;  // wParam: the sound's id

  explicit BrowserControl(HWND window);
  // Cancels the fetches and stops the sound, telling neither the window nor the records: the
  // control is the window's state, which the layer's reset drops with the windows gone.
  ~BrowserControl();
  BrowserControl(const BrowserControl&) = delete;
  BrowserControl& operator=(const BrowserControl&) = delete;

  BOOL Navigate(LPCWSTR address);
  BOOL SetSilent(BOOL silent);
  BOOL Silent() const { return silent_; }
  // Fetching a page, a style sheet, an image or a sound, or playing a sound.
  bool Busy() const;

  void Paint();
  void Resized();
  void MouseMove(POINT client);
  void MouseLeave();
  void MouseDown(POINT client);
  void MouseUp(POINT client);
  // WM_SETCURSOR over the client area: true when the control set the pointer.
  bool SetPointer();
  void Wheel(int delta, bool horizontal);
  void ScrollRequest(WORD request, bool vertical);
  void KeyDown(int key);
  void DownloadEvent(LPARAM event_number);
  void SoundEnded(WPARAM id);
  // WM_NCDESTROY: stops the fetches and the sound while the window can still hear of it.
  void WindowGoing();
  // Gives up the page being loaded and the page shown (their navigations count as failed), with
  // their fetches and sound: the control shows nothing. For a page whose loading, layout or
  // drawing failed, memory that ran out included: the page's memory is given back before
  // anything else is done, and nothing that must be done allocates. Stopping the fetches and the
  // sound and taking the scroll bar away then ask for a little memory; should even that fail,
  // the fetches run out on their own and find no page to take what they bring.
  void DropPage() noexcept;

  // PageHost
  void FetchImage(const std::string& address, std::shared_ptr<const PixelBudget> pixels) override;
  void OpenLink(const std::string& address) override;
  void PlaySound(const std::string& address) override;

 private:
  using Purpose = BrowserFetch;
  using Download = BrowserDownload;
  using Loading = LoadingPage;

  // Starts a fetch held to its purpose's limit of bytes, and to `check` as its bytes arrive.
  bool StartDownload(Purpose purpose, const std::string& address,
                     std::function<bool(std::string_view)> check = {});
  void CancelDownloads(Purpose purpose);
  // Starts images that wait, as far as the bytes the page's image fetches may hold allow.
  void StartWaitingImages();
  void Arrived(const Download& download, std::string_view bytes);
  void Failed(const Download& download);
  void Prepare(std::string_view bytes, std::string address);
  void StyleSheetDone();
  void Show();
  void CancelLoading();
  void CancelSound();
  void ReleaseBackgroundWork();

  void UpdateLayout();
  bool Scrollable() const;
  bool HasScrollBar() const;
  void SetScrollBar(bool on);
  // Scrolls as near to that place as the page goes (any place in 64 bits may be asked).
  void ScrollTo(long long wanted_x, long long wanted_y);
  RECT Client() const;

  HWND window_;
  std::unique_ptr<Page> page_;
  std::optional<std::size_t> page_record_;  // the navigation of the page shown or being built
  std::optional<Loading> loading_;
  std::map<std::u16string, Download> downloads_;  // by download key
  struct WaitingImage {
    std::string address;
    std::shared_ptr<const PixelBudget> pixels;
  };
  std::deque<WaitingImage> waiting_images_;  // of the page shown, in the order it wanted them
  POINT scroll_{};
  BOOL silent_ = FALSE;
  bool tracking_mouse_ = false;
  bool laying_out_ = false;
  std::optional<std::size_t> sound_record_;
  std::uint64_t sound_id_ = 0;
};

}  // namespace win::detail::web
