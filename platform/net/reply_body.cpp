/*
 * Holds the bytes in a private anonymous mapping. Append grows it through Reserve and copies new
 * bytes behind the old ones, while Release unmaps it and leaves the object empty and reusable.
 * data_ is null exactly while capacity_ is 0, and size_ never exceeds capacity_.
 */
#include "platform/net/reply_body.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <utility>

namespace win {

namespace {

std::size_t WholePages(std::size_t bytes) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up: with pages of 4096 bytes, 1 gives 4096 and 4097 gives 8192.
  return (bytes + page - 1) / page * page;
}

}  // namespace

ReplyBody::~ReplyBody() {
  Release();
}

ReplyBody::ReplyBody(const ReplyBody& other) {
  if (!Append(other.View()))
    throw std::bad_alloc();
}

ReplyBody& ReplyBody::operator=(const ReplyBody& other) {
  if (this != &other) {
    // Copying first means that a failed allocation throws while this body still holds its old
    // bytes.
    ReplyBody copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ReplyBody::ReplyBody(ReplyBody&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ReplyBody& ReplyBody::operator=(ReplyBody&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void ReplyBody::Release() {
  if (data_)
    ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

bool ReplyBody::Reserve(std::size_t bytes) {
  if (bytes <= capacity_)
    return true;
  const std::size_t capacity = WholePages(bytes);
  // Growing may move the mapping, so pointers and views taken earlier become invalid; a failed
  // call leaves the old mapping in place.
  void* mapped =
      data_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
            : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    return false;
  data_ = static_cast<char*>(mapped);
  capacity_ = capacity;
  return true;
}

bool ReplyBody::Append(std::string_view bytes) {
  if (bytes.empty())
    return true;
  if (!Reserve(size_ + bytes.size()))
    return false;
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return true;
}

}  // namespace win
