// Work handed to a thread that serves something for a test (a bus service, a window manager),
// waited for by the thread that handed it over. The serving thread waits on fd() besides its own
// descriptors and calls RunPending() in its loop.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <mutex>

namespace test_support {

class TaskQueue {
 public:
  TaskQueue();
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // Readable while work waits.
  int fd() const { return wake_fd_; }
  // Hands `fn` to the serving thread and waits until it has run there.
  void Run(const std::function<void()>& fn);
  // From the serving thread: runs what was handed over; false once Stop() was called (the
  // thread then ends its loop).
  bool RunPending(bool* ran = nullptr);
  void Stop();

 private:
  void Wake();

  int wake_fd_ = -1;
  std::mutex mutex_;
  std::deque<std::packaged_task<void()>> tasks_;
  bool stopping_ = false;
};

}  // namespace test_support
