/*
 * Passes closures to another thread through a queue under a mutex, with an eventfd as the bell
 * that thread can poll. Run queues a task, rings and blocks on its future, which also brings back
 * an exception thrown by the closure.
 */
#include "tests/support/task_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace test_support {

TaskQueue::TaskQueue() : wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TaskQueue::~TaskQueue() {
  if (wake_fd_ >= 0)
    close(wake_fd_);
}

void TaskQueue::Wake() {
  std::uint64_t one = 1;
  (void)!write(wake_fd_, &one, sizeof one);
}

void TaskQueue::Run(const std::function<void()>& fn) {
  std::packaged_task<void()> task([&fn] { fn(); });
  std::future<void> done = task.get_future();
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  Wake();
  done.get();
}

bool TaskQueue::RunPending(bool* ran) {
  std::uint64_t count = 0;
  // Emptied before the queue is taken: a task added later rings again, so its wake-up is not lost.
  while (read(wake_fd_, &count, sizeof count) > 0) {
  }
  std::deque<std::packaged_task<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    if (stopping_)
      return false;
    tasks.swap(tasks_);
  }
  for (auto& task : tasks)
    task();
  if (ran)
    *ran = !tasks.empty();
  return true;
}

void TaskQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
}

}  // namespace test_support
