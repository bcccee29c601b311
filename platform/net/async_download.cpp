/*
 * Runs each download on its own worker thread and hands its notifications to a window by number.
 * Begin registers a job and starts the worker; the worker stores each event in a map, then posts
 * the event's number, which Take exchanges for the event itself. One mutex guards the job lists
 * and the event map, while the flags and byte counts on a job are atomics that the transfer
 * callbacks use without it. Cancelling only sets a flag and forgets the job: the worker ends when
 * it next looks, so threads are joined separately.
 */
#include "platform/net/async_download.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/reset.h"
#include "platform/net/download_file.h"
#include "platform/net/http_transfer.h"
#include "platform/net/net_testing.h"
#include "platform/system/code_pages.h"
#include "platform/system/last_error.h"
#include "platform/window/message_api.h"

namespace win {

namespace {

// Progress is posted when at least this many new bytes arrived (and at the start and end), so a
// fast transfer does not flood the UI thread's queue.
constexpr std::uint64_t kProgressStep = 64 * 1024;

struct Job {
  std::u16string key;
  std::string url;
  bool to_file = false;                    // the key is the path of the file to write
  std::optional<std::uint64_t> max_bytes;  // the caller's limit, else the settings'
  std::function<bool(std::string_view)> check;
  HWND window;
  UINT message;
  std::atomic<bool> cancelled{false};
  // Set as the worker's last step, after its last use of the manager's mutex, so a thread that
  // sees it can join the worker even while holding that mutex.
  std::atomic<bool> finished{false};
  // Cancel and the worker both end the announced work; whichever clears this flag first makes the
  // one EndCrossThreadWork call.
  std::atomic<bool> work_announced{false};
  std::atomic<std::uint64_t> held{0};  // bytes in memory: received, or in a completion not taken
  std::thread thread;
};

class DownloadManager {
 public:
  static DownloadManager& Instance() {
    static DownloadManager manager;
    return manager;
  }

  ~DownloadManager() { StopAll(); }

  BOOL Begin(HWND window, UINT message, std::u16string_view url, std::u16string_view key,
             bool to_file, const AsyncDownloadLimits& limits, DWORD* error) {
    // Failures reach the caller both through the optional out parameter and as the thread's last
    // error.
    auto fail = [&](DWORD code) {
      if (error)
        *error = code;
      SetLastError(code);
      return FALSE;
    };
    std::string url_bytes = WideToMultiByte(url, CP_UTF8);
    if (!detail::IsHttpUrl(url_bytes))
      return fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    auto job = std::make_shared<Job>();
    job->key = std::u16string(key);
    job->url = std::move(url_bytes);
    job->to_file = to_file;
    job->max_bytes = limits.max_bytes;
    job->check = limits.check;
    job->window = window;
    job->message = message;
    {
      // Held until the thread object is stored: a fast worker blocks in Post meanwhile, and no
      // other thread can find the job and try to join a half-assigned thread.
      std::lock_guard lock(mutex_);
      ReapFinished();
      // Only a download still running blocks its key. Cancelled jobs have left this map, and so
      // have completed ones, even if their completion has not been taken yet.
      if (running_.count(job->key))
        return fail(ERROR_ALREADY_EXISTS);
      running_[job->key] = job;
      all_.push_back(job);
      // A message loop with an empty queue waits for this job's posts instead of giving up.
      job->work_announced = true;
      detail::BeginCrossThreadWork();
      job->thread = std::thread([this, job] { Run(job); });
    }
    if (error)
      *error = ERROR_SUCCESS;
    return TRUE;
  }

  // Taking removes the entry, so a second call with the same number finds nothing.
  std::optional<AsyncDownloadEvent> Take(LPARAM number) {
    std::lock_guard lock(mutex_);
    auto it = events_.find(number);
    if (it == events_.end())
      return std::nullopt;
    auto [event, job] = std::move(it->second);
    events_.erase(it);
    // Progress events carry no data and must leave the count alone, since the job may still hold
    // bytes in its transfer or in a waiting completion.
    if (!event.data.empty())
      SetHeld(*job, 0);  // the bytes are the caller's now
    if (job->cancelled)
      return std::nullopt;
    // The explicit move is needed: a structured binding is not moved implicitly on return, and the
    // event may carry the whole body.
    return std::move(event);
  }

  BOOL Cancel(std::u16string_view key) {
    std::lock_guard lock(mutex_);
    // The notifications of that key not taken yet go, with the bytes a completion holds: also
    // those of a download that has completed, whose completion nobody will take now.
    std::erase_if(events_, [this, key](auto& entry) {
      Job& job = *entry.second.second;
      if (job.key != key)
        return false;
      // Marks completed jobs too. The result below still depends only on a running job, so
      // dropping a finished download's events alone gives FALSE.
      job.cancelled = true;
      SetHeld(job, 0);
      return true;
    });
    auto it = running_.find(std::u16string(key));
    if (it == running_.end())
      return FALSE;
    const std::shared_ptr<Job> job = it->second;
    job->cancelled = true;
    // Ends the wait of the message loop now rather than when the worker notices; the worker's own
    // EndWork then does nothing.
    EndWork(*job);
    // Frees the key at once, so a new download may start under it while the old worker is still
    // winding down.
    running_.erase(it);
    SetHeld(*job, 0);
    return TRUE;
  }

  std::uint64_t Held() const { return held_; }
  std::uint64_t MostHeld() const { return most_held_; }

  std::size_t Running() {
    std::lock_guard lock(mutex_);
    return running_.size();
  }

  // Workers still in their transfer (a cancelled one too, until it notices).
  std::size_t Busy() {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(all_.begin(), all_.end(), [](const auto& job) { return !job->finished; }));
  }

  // Joins the workers whose download was cancelled or has completed.
  void JoinStopped() {
    std::vector<std::shared_ptr<Job>> stopped;
    {
      std::lock_guard lock(mutex_);
      for (auto it = all_.begin(); it != all_.end();) {
        if ((*it)->cancelled || (*it)->finished) {
          stopped.push_back(*it);
          it = all_.erase(it);
        } else {
          ++it;
        }
      }
    }
    // Joined without the mutex, because a cancelled worker may still need it in Post; holding it
    // here would deadlock.
    for (auto& job : stopped) {
      if (job->thread.joinable())
        job->thread.join();
    }
  }

  void SetPoster(detail::PostFunction post) {
    std::lock_guard lock(mutex_);
    post_ = post ? post : &PostMessageW;
  }

  // Cancels every download and waits for the workers (used by the layer's reset).
  void StopAll() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
      std::lock_guard lock(mutex_);
      // The flags are set for all jobs before the first join, so the workers wind down side by
      // side rather than one after another.
      for (auto& job : all_)
        job->cancelled = true;
      jobs = std::move(all_);
      all_.clear();
      running_.clear();
      events_.clear();
    }
    for (auto& job : jobs) {
      if (job->thread.joinable())
        job->thread.join();
    }
    // The events were cleared without subtracting their bytes, and workers adjust the totals until
    // they end, so the counters are zeroed only after the joins.
    held_ = 0;
    most_held_ = 0;
  }

 private:
  DownloadManager() {
    detail::RegisterResetHook([this] { StopAll(); });
  }

  // Notes that the job holds that many bytes now.
  void SetHeld(Job& job, std::uint64_t bytes) {
    // Unsigned wrap-around makes one addition serve both directions: going from 100 to 30 adds
    // 2^64 - 70, which lowers the total by 70. The exchange gives each caller the value it
    // replaced, so Cancel and the worker can overlap without counting a change twice.
    const std::uint64_t now = held_ += bytes - job.held.exchange(bytes);
    std::uint64_t most = most_held_;
    // Raises the peak without a lock. A failed exchange reloads `most`, and the loop ends once
    // this total is stored or another thread has stored one at least as high.
    while (now > most && !most_held_.compare_exchange_weak(most, now)) {
    }
  }

  static void EndWork(Job& job) {
    if (job.work_announced.exchange(false))
      detail::EndCrossThreadWork();
  }

  // The caller holds the mutex. Only finished workers are joined, so the wait is short and cannot
  // deadlock.
  void ReapFinished() {
    for (auto it = all_.begin(); it != all_.end();) {
      if ((*it)->finished && (*it)->thread.joinable()) {
        (*it)->thread.join();
        it = all_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Returns whether the notification was posted.
  bool Post(const std::shared_ptr<Job>& job, AsyncDownloadEvent event, bool last) {
    detail::PostFunction post;
    LPARAM number;
    {
      // Checked under the same lock Cancel takes, so an event is either stored before the
      // cancellation, which then drops it, or not stored at all.
      std::lock_guard lock(mutex_);
      if (job->cancelled)
        return false;
      // The job leaves the running map before its completion is posted, so the window's handler
      // can begin the same key again straight away. The comparison keeps a newer job under that
      // key in place.
      if (last) {
        auto it = running_.find(job->key);
        if (it != running_.end() && it->second == job)
          running_.erase(it);
      }
      post = post_;
      number = next_event_++;
      // Stored before posting, since the UI thread may ask for the number as soon as the message
      // is queued.
      events_[number] = {std::move(event), job};
    }
    // Called without the mutex, so a poster that leads straight into Take or Cancel does not
    // deadlock. If posting fails, nobody will learn the number and the event is removed again.
    if (!post || !post(job->window, job->message, 0, number)) {
      std::lock_guard lock(mutex_);
      events_.erase(number);
      return false;
    }
    return true;
  }

  // The status code keeps its default of 0, which marks the completion as an error.
  static AsyncDownloadEvent Failure(const Job& job, DWORD error, std::u16string text) {
    AsyncDownloadEvent event;
    event.kind = AsyncDownloadEvent::Kind::kComplete;
    event.key = job.key;
    event.error = error;
    event.error_text = std::move(text);
    return event;
  }

  AsyncDownloadEvent Progress(const Job& job, std::uint64_t read, std::uint64_t total,
                              DWORD status) {
    AsyncDownloadEvent event;
    event.kind = AsyncDownloadEvent::Kind::kProgress;
    event.key = job.key;
    event.bytes_read = read;
    event.total = total;
    event.status_code = status;
    return event;
  }

  // The worker: nothing may escape its thread, so a failure (no memory for the reply) still
  // ends the download with an error completion when it can.
  void Run(std::shared_ptr<Job> job) {
    try {
      Transfer(job);
      return;
    } catch (...) {
    }
    // An exception can leave the count at the last body size seen, although unwinding has freed
    // the bytes.
    SetHeld(*job, 0);
    // Building or storing the failure allocates too and may throw again; the steps below must run
    // even then.
    try {
      Post(job, Failure(*job, ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory for the download."),
           true);
    } catch (...) {
    }
    // Comes after the post, so a message loop waiting for this work already has the completion
    // queued when the wait ends.
    EndWork(*job);
    job->finished = true;
  }

  void Transfer(const std::shared_ptr<Job>& job) {
    detail::HttpTransferRequest request;
    request.url = job->url;
    request.settings = GetHttpSettings();
    if (job->max_bytes)
      request.settings.max_reply_bytes = *job->max_bytes;
    std::optional<detail::DownloadFile> file;
    if (job->to_file) {
      // Opened before any network traffic, so a path that cannot be written fails without a
      // request.
      file.emplace(job->key);
      if (!file->Open()) {
        Post(job, Failure(*job, file->error(), u"The download file could not be created."), true);
        EndWork(*job);
        job->finished = true;
        return;
      }
      request.on_body = [&file](std::string_view piece) { return file->Write(piece); };
      request.on_announced_size = [&file](std::uint64_t size) { return file->CheckRoom(size); };
    } else {
      // Receives the whole body so far, not just the new piece, so its size replaces the held
      // count. Without a caller's check every body is accepted.
      request.check_body = [this, &job](std::string_view body) {
        SetHeld(*job, body.size());
        return !job->check || job->check(body);
      };
    }
    bool begun = false;
    std::uint64_t posted = 0;
    request.on_progress = [&](std::uint64_t received, std::uint64_t total) {
      // This is where a running transfer learns that it was cancelled.
      if (job->cancelled)
        return false;
      if (!begun && (received > 0 || total > 0)) {
        begun = true;
        Post(job, Progress(*job, 0, total, BINDSTATUS_BEGINDOWNLOADDATA), false);
      }
      // With a step of 65536, a first call at 40000 bytes posts nothing, one at 70000 posts, and
      // the next is due at 135536 or when the announced total is reached. An unannounced total is
      // 0 and never matches, so the remaining bytes then show only in the end notification.
      if (received > posted && (received - posted >= kProgressStep || received == total)) {
        posted = received;
        Post(job, Progress(*job, received, total, BINDSTATUS_DOWNLOADINGDATA), false);
      }
      return true;
    };
    detail::HttpTransferResult result = detail::PerformHttpTransfer(request);

    AsyncDownloadEvent done;
    done.kind = AsyncDownloadEvent::Kind::kComplete;
    done.key = job->key;
    done.http_status = static_cast<int>(result.status);
    done.bytes_read = result.body_bytes;
    done.total = result.content_length.value_or(0);
    // The order of these tests picks the error reported. The file's own error comes first, so a
    // failed write is not described by the transfer's outcome. Commit comes last because it
    // replaces the target: it runs only for a complete 2xx reply that matches its announced
    // length.
    if (file && file->error() != ERROR_SUCCESS) {
      done.error = file->error();
      done.error_text = u"The download file could not be written.";
    } else if (!result.completed) {
      done.error = result.error;
      done.error_text = result.error_text;
    } else if (result.status < 200 || result.status > 299) {
      done.error = ERROR_INTERNET_INTERNAL_ERROR;
      done.error_text =
          u"The server answered " +
          MultiByteToWide(std::to_string(result.status) + " " + result.status_text, CP_UTF8) + u".";
    } else if (result.content_length && *result.content_length != result.body_bytes) {
      done.error = ERROR_INTERNET_CONNECTION_ABORTED;
      done.error_text = u"The reply's length differs from the length it announced.";
    } else if (file && job->cancelled) {
      // A cancelled download never replaces the file, even when its last bytes had arrived.
      done.error = ERROR_INTERNET_OPERATION_CANCELLED;
    } else if (file && !file->Commit()) {
      done.error = file->error();
      done.error_text = u"The download file could not be written.";
    }
    if (done.error == ERROR_SUCCESS) {
      // An empty reply of unknown length never triggers the begin notification during the
      // transfer, so it is posted here to keep begin ahead of end.
      if (!begun)
        Post(job, Progress(*job, 0, done.total, BINDSTATUS_BEGINDOWNLOADDATA), false);
      Post(job, Progress(*job, done.bytes_read, done.total, BINDSTATUS_ENDDOWNLOADDATA), false);
      done.status_code = BINDSTATUS_ENDDOWNLOADDATA;
      done.data = std::move(result.body);
    } else {
      done.status_code = 0;
    }
    // Frees what a failed transfer had received, so the count set below matches the memory really
    // in use.
    result.body = ReplyBody();
    file.reset();  // a failed download's partial file is gone before its completion is seen
    // The bytes go to the completion, whose taker gives them up: counted before it is posted.
    SetHeld(*job, done.data.size());
    // A completion that was cancelled or could not be posted is already destroyed, so its bytes no
    // longer count.
    if (!Post(job, std::move(done), true))
      SetHeld(*job, 0);
    EndWork(*job);
    job->finished = true;
  }

  // Guards the poster, both job collections, the events and the next number; the two byte totals
  // are atomics outside it.
  std::mutex mutex_;
  detail::PostFunction post_ = &PostMessageW;
  std::map<std::u16string, std::shared_ptr<Job>> running_;
  // Jobs whose threads are still to be joined, including cancelled and completed ones that have
  // left running_.
  std::vector<std::shared_ptr<Job>> all_;
  // Each event shares ownership of its job, so Take can still check for cancellation and correct
  // the byte count after the job has left both collections.
  std::map<LPARAM, std::pair<AsyncDownloadEvent, std::shared_ptr<Job>>> events_;
  LPARAM next_event_ = 1;
  std::atomic<std::uint64_t> held_{0};
  std::atomic<std::uint64_t> most_held_{0};
};

}  // namespace

BOOL BeginAsyncDownload(HWND window, UINT message, std::u16string_view url, std::u16string_view key,
                        DWORD* error, const AsyncDownloadLimits& limits) {
  return DownloadManager::Instance().Begin(window, message, url, key, false, limits, error);
}

BOOL BeginAsyncDownloadToFile(HWND window, UINT message, std::u16string_view url,
                              std::u16string_view file, std::uint64_t max_bytes, DWORD* error) {
  // No check callback is set, as the bytes go to the file piece by piece and are never gathered in
  // memory.
  AsyncDownloadLimits limits;
  limits.max_bytes = max_bytes;
  return DownloadManager::Instance().Begin(window, message, url, file, true, limits, error);
}

std::optional<AsyncDownloadEvent> TakeAsyncDownloadEvent(LPARAM event_number) {
  return DownloadManager::Instance().Take(event_number);
}

BOOL CancelAsyncDownload(std::u16string_view key) {
  return DownloadManager::Instance().Cancel(key);
}

std::size_t RunningAsyncDownloads() {
  return DownloadManager::Instance().Running();
}

void EndAsyncDownloads() {
  DownloadManager::Instance().StopAll();
}

namespace detail {

void SetAsyncDownloadPoster(PostFunction post) {
  DownloadManager::Instance().SetPoster(post);
}

}  // namespace detail

namespace testing {

void WaitForAsyncDownloadWorkers() {
  DownloadManager::Instance().JoinStopped();
}

std::size_t BusyAsyncDownloadWorkers() {
  return DownloadManager::Instance().Busy();
}

std::uint64_t AsyncDownloadBytesHeld() {
  return DownloadManager::Instance().Held();
}

std::uint64_t MostAsyncDownloadBytesHeld() {
  return DownloadManager::Instance().MostHeld();
}

}  // namespace testing

}  // namespace win
