/*
 * Drives a small browser window through navigation, downloads, sound, layout and input. Navigate
 * opens a load that gathers the page and its style sheets while the old page stays visible; Show
 * then replaces that page in one step. Downloads are known by key, and dropping a key from
 * downloads_ is what makes a late event harmless. One sound at a time is shared by all browsers
 * through sound_owner. Window messages sent during layout can re-enter this code, so page_ is
 * tested again after such calls.
 */
#include "platform/web/browser_control.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "platform/controls/scrollbar/scroll_bar.h"
#include "platform/gdi/gdi.h"
#include "platform/net/async_download.h"
#include "platform/shell/shell_execute.h"
#include "platform/system/code_pages.h"
#include "platform/web/html_guard.h"
#include "platform/web/local_file.h"
#include "platform/web/page_text.h"
#include "platform/web/picture_header.h"
#include "platform/web/sound_player.h"
#include "platform/web/web_address.h"
#include "platform/web/web_records.h"
#include "platform/window/window.h"
#include "platform/window/window_dc.h"

namespace win::detail::web {

namespace {

// The page limit applies to local files as well as to downloads, and so does the one for style
// sheets.
constexpr std::size_t kMaxPageBytes = 1u << 20;
constexpr std::size_t kMaxStyleSheetBytes = 512u << 10;
// Counts the links in the page, so repeated links to one sheet use up the limit too.
constexpr std::size_t kMaxStyleSheets = 16;
constexpr std::size_t kMaxImageBytes = 8u << 20;
constexpr std::size_t kMaxSoundBytes = 4u << 20;
// The bytes a page's image downloads may hold together: as many downloads run at once as their
// largest replies fit in; the page's further images wait for one of them to end.
constexpr std::size_t kImageBytesAtOnce = 64u << 20;
// 64 MiB divided by 8 MiB allows 8 image downloads at once.
constexpr std::size_t kImagesAtOnce = kImageBytesAtOnce / kMaxImageBytes;

constexpr int kLineStep = 40;   // pixels an arrow key or a scroll-bar arrow moves
constexpr int kWheelStep = 48;  // pixels a notch of the wheel moves

using Result = testing::BrowserNavigation::Result;
using Outcome = testing::SoundPlayback::Outcome;

// The browser whose speaker's sound is the one being fetched or played.
BrowserControl* sound_owner = nullptr;

std::u16string Wide(std::string_view text) {
  return MultiByteToWide(text, CP_UTF8);
}

// The counter is shared by all browsers and does not go back, so an event of a cancelled download
// cannot match a newer one.
std::u16string NextDownloadKey() {
  static std::uint64_t serial = 0;
  return u"web-browser-" + Wide(std::to_string(++serial));
}

// A view of the same bytes, valid as long as they are.
std::span<const std::uint8_t> AsBytes(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The most bytes a fetch for that purpose takes: the transfer stops at it.
std::size_t MaxBytes(BrowserFetch purpose) {
  switch (purpose) {
    case BrowserFetch::kPage:
      return kMaxPageBytes;
    case BrowserFetch::kStyleSheet:
      return kMaxStyleSheetBytes;
    case BrowserFetch::kImage:
      return kMaxImageBytes;
    case BrowserFetch::kSound:
      return kMaxSoundBytes;
  }
  return 0;
}

}  // namespace

BrowserControl::BrowserControl(HWND window) : window_(window) {}

BrowserControl::~BrowserControl() {
  ReleaseBackgroundWork();
}

void BrowserControl::WindowGoing() {
  // Done first, while there is still a window to repaint. It also records the sound as stopped and
  // gives up sound_owner, so the release below finds no sound left.
  if (sound_owner == this)
    CancelSound();
  ReleaseBackgroundWork();
}

// Lets go of downloads and sound without touching the window, so the destructor can use it too.
void BrowserControl::ReleaseBackgroundWork() {
  for (const auto& [key, download] : downloads_)
    CancelAsyncDownload(key);
  downloads_.clear();
  waiting_images_.clear();
  // The sound may belong to another browser, which must keep it.
  if (sound_owner != this)
    return;
  sound_owner = nullptr;
  if (sound_id_ != 0)
    DropSound();
  sound_id_ = 0;
}

// Covers an unfinished navigation, running downloads, queued images and a sound being played. A
// sound still being fetched counts among the downloads.
bool BrowserControl::Busy() const {
  return loading_.has_value() || !downloads_.empty() || !waiting_images_.empty() || sound_id_ != 0;
}

RECT BrowserControl::Client() const {
  RECT client{};
  GetClientRect(window_, &client);
  return client;
}

// --- Navigation -----------------------------------------------------------------------------

BOOL BrowserControl::Navigate(LPCWSTR address) {
  // A null address counts as an empty one and is refused below.
  const std::u16string given = address ? address : u"";
  const std::string text(TrimSpaces(WideToMultiByte(given, CP_UTF8)));
  std::optional<std::string> path;
  // Text that starts with a slash is taken as a file path as it stands; anything else has to be a
  // file address to give a path.
  if (!text.empty() && text[0] == '/')
    path = text;
  else
    path = PathFromFileAddress(text);
  // Checked before anything is cancelled, so a refused address leaves the current load and page
  // alone.
  if (!IsHttpAddress(text) && !path) {
    RecordNavigation(window_, given, Result::kRefused);
    return FALSE;
  }
  // Ends an earlier navigation that has not been shown yet. The page on display stays until Show.
  CancelLoading();
  loading_.emplace();
  loading_->record = RecordNavigation(window_, given, Result::kLoading);
  if (!path) {
    loading_->address = text;
    // If the download cannot start, CancelLoading records the failure. TRUE means that the address
    // was accepted, not that a page will appear.
    if (!StartDownload(Purpose::kPage, text))
      CancelLoading();
    return TRUE;
  }
  // Local files are read on the spot, so without style sheets to wait for, the page is shown
  // before Navigate returns.
  const std::optional<LocalFileContents> file = ReadLocalFile(*path, kMaxPageBytes);
  if (!file) {
    SetNavigationResult(loading_->record, Result::kFailed);
    loading_.reset();
    return TRUE;
  }
  // A file longer than a page may be is shown as far as the limit goes.
  Prepare(file->bytes, FileAddressFromPath(*path));
  return TRUE;
}

// Image downloads are left running, since they belong to the page still on display.
void BrowserControl::CancelLoading() {
  if (!loading_)
    return;
  CancelDownloads(Purpose::kPage);
  CancelDownloads(Purpose::kStyleSheet);
  SetNavigationResult(loading_->record, Result::kFailed);  // it never showed
  loading_.reset();
}

// Needs loading_ to be set. Both a finished page download and a local file come through here.
void BrowserControl::Prepare(std::string_view bytes, std::string address) {
  GuardedPage guarded = GuardPage(PageTextAsUtf8(bytes));
  // Set before the loop because relative style-sheet links are resolved against it.
  loading_->address = std::move(address);
  loading_->html = std::move(guarded.html);
  // Only a local page may have local style sheets read; a file link in a web page is passed over.
  const bool local_page = PathFromFileAddress(loading_->address).has_value();
  std::size_t count = 0;
  for (const std::string& href : guarded.stylesheets) {
    if (++count > kMaxStyleSheets)
      break;
    const std::string sheet(WithoutFragment(ResolveAddress(loading_->address, href)));
    // A sheet linked twice is fetched once. Its fragment has been removed, so links differing in
    // that alone count as the same.
    if (loading_->stylesheets.contains(sheet))
      continue;
    if (IsHttpAddress(sheet)) {
      // Creates an empty entry before the download starts. It lets the test above find repeats,
      // and it stands in for the sheet if the fetch fails.
      loading_->stylesheets[sheet];
      if (StartDownload(Purpose::kStyleSheet, sheet))
        ++loading_->waiting;
    } else if (const auto sheet_path = PathFromFileAddress(sheet); sheet_path && local_page) {
      const auto file = ReadLocalFile(*sheet_path, kMaxStyleSheetBytes);
      // An unreadable file counts as an empty sheet, so the page still appears.
      loading_->stylesheets[sheet] = file ? PageTextAsUtf8(file->bytes) : std::string();
    }
  }
  // With downloads under way, the last StyleSheetDone calls Show instead.
  if (loading_->waiting == 0)
    Show();
}

// Called for sheets that failed as well as for those that arrived, so a missing one does not hold
// the page back. With two sheets, waiting goes from 2 to 1 to 0, and the second call shows the
// page.
void BrowserControl::StyleSheetDone() {
  if (loading_ && loading_->waiting > 0 && --loading_->waiting == 0)
    Show();
}

void BrowserControl::Show() {
  // Taken out of loading_ first, so the navigation is no longer pending while the new page is
  // built.
  Loading loading = std::move(*loading_);
  loading_.reset();
  // Has to come before the new page exists: the page receives *this and may ask for images, which
  // this call would cancel.
  CancelDownloads(Purpose::kImage);
  if (sound_owner == this)
    CancelSound();
  // The old page is destroyed before its successor is built, so the two do not exist together.
  page_.reset();
  scroll_ = {0, 0};
  // Set ahead of the construction, so that DropPage can mark the navigation as failed if building
  // the page throws.
  page_record_ = loading.record;
  page_ = std::make_unique<Page>(PageSource{std::move(loading.html), std::move(loading.address),
                                            std::move(loading.stylesheets)},
                                 *this);
  SetNavigationResult(loading.record, Result::kShown);
  UpdateLayout();
  InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::DropPage() noexcept {
  laying_out_ = false;  // a layout that failed is over
  // Both a pending navigation and the page on display end as failed.
  for (const std::optional<std::size_t>& record :
       {loading_ ? std::optional(loading_->record) : std::nullopt, page_record_})
    if (record)
      SetNavigationResult(*record, Result::kFailed);
  loading_.reset();
  page_.reset();
  page_record_.reset();
  scroll_ = {0, 0};
  // The map is emptied before the cancelling calls are made, so an event arriving meanwhile finds
  // no download to act on. The keys live on in fetches.
  std::map<std::u16string, Download> fetches = std::move(downloads_);
  downloads_.clear();
  waiting_images_.clear();
  // Remembered here because sound_id_ is cleared below. A sound still being fetched has no id yet,
  // and cancelling its download is enough.
  const bool stop_sound = sound_owner == this && sound_id_ != 0;
  if (sound_owner == this) {
    sound_owner = nullptr;
    if (sound_record_)
      SetSoundOutcome(*sound_record_, Outcome::kStopped);
    sound_record_.reset();
    sound_id_ = 0;
  }
  // The state is already cleared, so an exception from here on leaves no half-dropped page. It
  // must not leave this noexcept function.
  try {
    for (const auto& [key, download] : fetches)
      CancelAsyncDownload(key);
    if (stop_sound)
      StopSound();  // the end it reports is no longer awaited
    if (HasScrollBar())
      SetScrollBar(false);
    InvalidateRect(window_, nullptr, FALSE);
  } catch (...) {
    // See the header: what is left runs out on its own.
  }
}

// Returns the earlier setting and stores any non-zero value as TRUE.
BOOL BrowserControl::SetSilent(BOOL silent) {
  return std::exchange(silent_, silent ? TRUE : FALSE);
}

// --- Downloads ------------------------------------------------------------------------------

bool BrowserControl::StartDownload(Purpose purpose, const std::string& address,
                                   std::function<bool(std::string_view)> check) {
  // The key ties the events sent to the window back to the entry in downloads_.
  const std::u16string key = NextDownloadKey();
  AsyncDownloadLimits limits;
  limits.max_bytes = MaxBytes(purpose);
  limits.check = std::move(check);
  // When this fails there is no entry and no end to wait for, so callers have to deal with false
  // themselves.
  if (!BeginAsyncDownload(window_, kDownloadMessage, Wide(address), key, nullptr, limits))
    return false;
  downloads_[key] = {purpose, address};
  return true;
}

void BrowserControl::CancelDownloads(Purpose purpose) {
  // Queued images have no entry in downloads_. Left in the queue, they would start later for a
  // page that is gone.
  if (purpose == Purpose::kImage)
    waiting_images_.clear();
  for (auto it = downloads_.begin(); it != downloads_.end();) {
    if (it->second.purpose == purpose) {
      CancelAsyncDownload(it->first);
      it = downloads_.erase(it);
    } else {
      ++it;
    }
  }
}

void BrowserControl::StartWaitingImages() {
  // Counted afresh from the map instead of being kept in a counter, so cancelled downloads free
  // their places without further bookkeeping.
  std::size_t running = static_cast<std::size_t>(
      std::count_if(downloads_.begin(), downloads_.end(),
                    [](const auto& entry) { return entry.second.purpose == Purpose::kImage; }));
  // With 20 images, 8 run and 12 wait, in the order they were asked for. A download that does not
  // start takes no place, and the next image is tried.
  while (running < kImagesAtOnce && !waiting_images_.empty()) {
    WaitingImage image = std::move(waiting_images_.front());
    waiting_images_.pop_front();
    if (StartDownload(Purpose::kImage, image.address, PictureDownloadCheck(image.pixels)))
      ++running;
  }
}

void BrowserControl::DownloadEvent(LPARAM event_number) {
  // Taken before the key is checked, so that events of cancelled downloads are collected too.
  std::optional<AsyncDownloadEvent> event = TakeAsyncDownloadEvent(event_number);
  if (!event)
    return;
  const auto it = downloads_.find(event->key);
  if (it == downloads_.end())
    return;
  if (event->kind == AsyncDownloadEvent::Kind::kProgress)
    return;
  // A copy, because erasing the entry ends the life of what the iterator points to. The entry has
  // to go first: handling the result may start or cancel downloads and so change the map.
  const Download download = it->second;
  downloads_.erase(it);
  if (event->status_code == BINDSTATUS_ENDDOWNLOADDATA)
    Arrived(download, event->data.View());
  else
    Failed(download);
  // Runs after the entry is gone, so the finished image's place can be given to a waiting one.
  if (download.purpose == Purpose::kImage)
    StartWaitingImages();
}

void BrowserControl::Arrived(const Download& download, std::string_view bytes) {
  switch (download.purpose) {
    case Purpose::kPage:
      if (loading_)
        Prepare(bytes, download.address);
      return;
    case Purpose::kStyleSheet:
      if (loading_)
        loading_->stylesheets[download.address] = PageTextAsUtf8(bytes);
      StyleSheetDone();
      return;
    case Purpose::kImage:
      if (page_) {
        page_->ImageArrived(download.address, AsBytes(bytes));
        // A picture can change the size of the content, so the layout and the scroll range are
        // worked out again.
        UpdateLayout();
        InvalidateRect(window_, nullptr, FALSE);
      }
      return;
    case Purpose::kSound:
      if (sound_record_)
        SetSoundFetched(*sound_record_, bytes.size());
      sound_id_ = PlaySoundBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), window_,
                                 kSoundEndMessage);
      // An id of 0 means that playing did not start, so no end message will come. SoundEnded(0)
      // matches the stored 0 and records a failure.
      if (sound_id_ == 0)
        SoundEnded(0);
      return;
  }
}

void BrowserControl::Failed(const Download& download) {
  switch (download.purpose) {
    case Purpose::kPage:
      if (loading_) {
        SetNavigationResult(loading_->record, Result::kFailed);
        CancelDownloads(Purpose::kStyleSheet);
        loading_.reset();
      }
      return;
    case Purpose::kStyleSheet:
      // The empty entry made in Prepare stays as the sheet's text.
      StyleSheetDone();
      return;
    case Purpose::kImage:
      if (page_) {
        page_->ImageFailed(download.address);
        UpdateLayout();
        InvalidateRect(window_, nullptr, FALSE);
      }
      return;
    case Purpose::kSound:
      // PlaySound also comes here when the fetch cannot start. At that point no browser owns the
      // sound, so clearing sound_owner takes nothing from another one.
      sound_id_ = 0;
      if (sound_record_)
        SetSoundOutcome(*sound_record_, Outcome::kFailed);
      sound_record_.reset();
      sound_owner = nullptr;
      if (page_)
        page_->SetSoundActive(false);
      InvalidateRect(window_, nullptr, FALSE);
      return;
  }
}

// --- Links and sounds -------------------------------------------------------------------------

void BrowserControl::FetchImage(const std::string& address,
                                std::shared_ptr<const PixelBudget> pixels) {
  // Goes through the queue even when a place is free, which keeps the order of the requests.
  waiting_images_.push_back({address, std::move(pixels)});
  StartWaitingImages();
}

void BrowserControl::OpenLink(const std::string& address) {
  // Only web addresses reach the shell. Links to files or other schemes do nothing.
  if (!IsHttpAddress(address))
    return;
  const std::u16string wide = Wide(address);
  ShellExecuteW(window_, u"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void BrowserControl::PlaySound(const std::string& address) {
  // Stops the sound of whichever browser has it, this one included, and cancels a fetch still on
  // its way.
  if (sound_owner)
    sound_owner->CancelSound();
  StopSound();
  PrepareSoundSystem();
  // Recorded before the download starts, so that a failed start has a record to mark.
  sound_record_ = RecordSound(window_, Wide(address));
  if (!StartDownload(Purpose::kSound, address)) {
    Failed({Purpose::kSound, address});
    return;
  }
  // From here until the end sound_owner names this browser. sound_id_ stays 0 while the bytes are
  // fetched and is set in Arrived.
  sound_owner = this;
  if (page_)
    page_->SetSoundActive(true);
  InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::CancelSound() {
  CancelDownloads(Purpose::kSound);
  if (sound_id_ != 0)
    StopSound();  // the end it reports is no longer awaited
  if (sound_record_)
    SetSoundOutcome(*sound_record_, Outcome::kStopped);
  sound_record_.reset();
  // With the id cleared, an end message still queued for the old sound no longer matches in
  // SoundEnded.
  sound_id_ = 0;
  if (sound_owner == this)
    sound_owner = nullptr;
  if (page_)
    page_->SetSoundActive(false);
  InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::SoundEnded(WPARAM id) {
  // Drops the end of a sound that has since been stopped or replaced.
  if (id != sound_id_)
    return;
  // An id without a stored end counts as stopped, and id 0 as failed to start. A stored end counts
  // as ended if playing reached the end, otherwise as failed.
  const std::optional<SoundEnd> end = id ? TakeSoundEnd(id) : std::nullopt;
  if (sound_record_) {
    const Outcome outcome = !end               ? (id ? Outcome::kStopped : Outcome::kFailed)
                            : end->reached_end ? Outcome::kEnded
                                               : Outcome::kFailed;
    SetSoundOutcome(*sound_record_, outcome, end ? end->played_bytes : 0,
                    end ? end->video_buffers : 0);
  }
  sound_record_.reset();
  sound_id_ = 0;
  if (sound_owner == this)
    sound_owner = nullptr;
  if (page_)
    page_->SetSoundActive(false);
  InvalidateRect(window_, nullptr, FALSE);
}

// --- Layout and scrolling -------------------------------------------------------------------

bool BrowserControl::Scrollable() const {
  // Overflow in either direction counts here, although only a vertical bar is ever shown.
  if (!page_ || !page_->WantsScrollBars())
    return false;
  const RECT client = Client();
  const SIZE content = page_->ContentSize();
  return content.cx > client.right || content.cy > client.bottom;
}

// The window style is the one record of the bar, so there is no separate flag to keep in step.
bool BrowserControl::HasScrollBar() const {
  return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VSCROLL) != 0;
}

void BrowserControl::SetScrollBar(bool on) {
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  SetWindowLongPtrW(window_, GWL_STYLE, on ? style | WS_VSCROLL : style & ~LONG_PTR{WS_VSCROLL});
  // SWP_FRAMECHANGED makes the window work out its frame again, which changes the client width.
  // The messages this sends can lead back into UpdateLayout.
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void BrowserControl::UpdateLayout() {
  // laying_out_ stops the nested call that changing the scroll bar can cause.
  if (!page_ || laying_out_)
    return;
  laying_out_ = true;
  RECT client = Client();
  page_->Layout(client.right, client.bottom);
  // Decided once per call, from the layout with the present bar. The second layout does not revise
  // it, so the bar cannot flicker on and off within a call.
  const bool want_bar = page_->WantsScrollBars() && page_->ContentSize().cy > client.bottom;
  if (want_bar != HasScrollBar()) {
    SetScrollBar(want_bar);
    // The bar takes width from the client area, or gives it back, so the page has to be laid out
    // again for the new size.
    client = Client();
    if (page_)  // the messages of the frame's change may have dropped it
      page_->Layout(client.right, client.bottom);
  }
  if (page_ && HasScrollBar()) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // The range includes both ends. Content 1000 high in a 300-pixel client gives 0 to 999 with a
    // page of 300, so the last position is 700, the same limit ScrollTo uses.
    info.nMax = std::max<int>(0, page_->ContentSize().cy - 1);
    info.nPage = static_cast<UINT>(std::max<LONG>(0, client.bottom));
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
  }
  laying_out_ = false;
  // Brings the old offset back within the limits, as the content may have become shorter. It runs
  // after laying_out_ is cleared.
  ScrollTo(scroll_.x, scroll_.y);
}

// Takes 64-bit positions so that callers can add steps without overflow, and limits them here.
// With content 1000 and client 300, a wish for 900 ends at 700; content smaller than the client
// gives 0.
void BrowserControl::ScrollTo(long long wanted_x, long long wanted_y) {
  if (!page_)
    return;
  const RECT client = Client();
  const SIZE content = page_->ContentSize();
  auto limit = [](long long wanted, LONG content_side, LONG client_side) {
    return static_cast<int>(std::clamp<long long>(
        wanted, 0, std::max<long long>(0, static_cast<long long>(content_side) - client_side)));
  };
  int x = limit(wanted_x, content.cx, client.right);
  int y = limit(wanted_y, content.cy, client.bottom);
  if (!page_->WantsScrollBars())
    x = y = 0;
  // Done before the early return, so the thumb is set again even when the offset stays the same.
  if (HasScrollBar())
    SetScrollPos(window_, SB_VERT, static_cast<int>(y), TRUE);
  if (x == scroll_.x && y == scroll_.y)
    return;
  scroll_ = {x, y};
  InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::Resized() {
  UpdateLayout();
  // Needed in addition to ScrollTo, which repaints only when the offset changes.
  InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::Paint() {
  // Created before the page is tested, so the paint request is also answered when there is no
  // page.
  const PaintDC painting(window_);
  const HDC dc = painting.get();
  if (!dc)
    return;
  if (page_)
    UpdateLayout();  // the messages it sends may drop the page
  if (page_) {
    page_->Draw(dc, painting.paint().rcPaint, scroll_);
  } else {
    FillRect(dc, &painting.paint().rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
}

void BrowserControl::Wheel(int delta, bool horizontal) {
  // A full notch of 120 gives 48 pixels and half a notch 24. Positive values move up, or to the
  // right for a horizontal wheel, hence the different signs below.
  const int step = delta * kWheelStep / WHEEL_DELTA;
  if (horizontal)
    ScrollTo(static_cast<long long>(scroll_.x) + step, scroll_.y);
  else
    ScrollTo(scroll_.x, static_cast<long long>(scroll_.y) - step);
}

void BrowserControl::ScrollRequest(WORD request, bool vertical) {
  const RECT client = Client();
  // A page step keeps 40 pixels of the old view in sight: a 300-pixel client moves by 260. In very
  // small windows it is still at least one line step.
  const int page = std::max(kLineStep, (vertical ? client.bottom : client.right) - kLineStep);
  long long at = vertical ? scroll_.y : scroll_.x;
  switch (request) {
    case SB_LINEUP:
      at -= kLineStep;
      break;
    case SB_LINEDOWN:
      at += kLineStep;
      break;
    case SB_PAGEUP:
      at -= page;
      break;
    case SB_PAGEDOWN:
      at += page;
      break;
    case SB_TOP:
      at = 0;
      break;
    case SB_BOTTOM:
      // The full content size is past the last position; ScrollTo cuts it down.
      at = page_ ? (vertical ? page_->ContentSize().cy : page_->ContentSize().cx) : 0;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info;
      info.fMask = SIF_TRACKPOS;
      // The position is read from the scroll bar because the scroll message itself carries only 16
      // bits of it. Horizontal thumb requests leave the offset as it is.
      if (vertical && GetScrollInfo(window_, SB_VERT, &info))
        at = info.nTrackPos;
      break;
    }
    default:
      return;
  }
  if (vertical)
    ScrollTo(scroll_.x, at);
  else
    ScrollTo(at, scroll_.y);
}

void BrowserControl::KeyDown(int key) {
  switch (key) {
    case VK_UP:
      ScrollRequest(SB_LINEUP, true);
      break;
    case VK_DOWN:
      ScrollRequest(SB_LINEDOWN, true);
      break;
    case VK_PRIOR:
      ScrollRequest(SB_PAGEUP, true);
      break;
    case VK_NEXT:
    case VK_SPACE:
      ScrollRequest(SB_PAGEDOWN, true);
      break;
    case VK_HOME:
      ScrollRequest(SB_TOP, true);
      break;
    case VK_END:
      ScrollRequest(SB_BOTTOM, true);
      break;
    case VK_LEFT:
      // The left and right codes have the same values as the up and down ones, so ScrollRequest
      // handles them in the same cases.
      ScrollRequest(SB_LINELEFT, false);
      break;
    case VK_RIGHT:
      ScrollRequest(SB_LINERIGHT, false);
      break;
    default:
      break;
  }
}

// --- Mouse ------------------------------------------------------------------------------------

void BrowserControl::MouseMove(POINT client) {
  // A leave notice is given once per request, so it is asked for again after MouseLeave. If the
  // request fails, the flag stays false and the next move tries again.
  if (!tracking_mouse_) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window_;
    tracking_mouse_ = TrackMouseEvent(&track) != FALSE;
  }
  if (page_ && page_->MouseMove(client, scroll_))
    InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::MouseLeave() {
  tracking_mouse_ = false;
  if (page_ && page_->MouseLeave())
    InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::MouseDown(POINT client) {
  // A page that can scroll takes the keyboard (and so the wheel) when clicked; one that cannot,
  // such as a speaker, leaves the focus where it is.
  if (GetFocus() != window_ && Scrollable())
    SetFocus(window_);
  // With the mouse captured, the button's release reaches this window even if the pointer has left
  // it.
  SetCapture(window_);
  if (page_ && page_->MouseDown(client, scroll_))
    InvalidateRect(window_, nullptr, FALSE);
}

void BrowserControl::MouseUp(POINT client) {
  // The capture may have passed to another window since the press, and then it is not ours to
  // release.
  if (GetCapture() == window_)
    ReleaseCapture();
  if (page_ && page_->MouseUp(client, scroll_))
    InvalidateRect(window_, nullptr, FALSE);
}

// False means that the cursor was not set and the choice is left to the caller.
bool BrowserControl::SetPointer() {
  if (!page_ || !page_->WantsHandCursor())
    return false;
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_HAND)));
  return true;
}

}  // namespace win::detail::web
