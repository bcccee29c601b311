// The body of a reply kept in memory as it arrives. Its bytes live in a mapping of their own,
// grown in place where the system can and otherwise moved without a copy, and given back to the
// system whole when the body goes: bodies of megabytes taken by many transfers one after another
// would otherwise leave their pages in the program's heap, and a grown body would be copied.
#pragma once

#include <cstddef>
#include <string_view>

namespace win {

class ReplyBody {
 public:
  ReplyBody() = default;
  ~ReplyBody();
  ReplyBody(const ReplyBody& other);
  ReplyBody& operator=(const ReplyBody& other);
  ReplyBody(ReplyBody&& other) noexcept;
  ReplyBody& operator=(ReplyBody&& other) noexcept;

  // Makes room for `bytes` in all (whole pages); false, changing nothing, when the system has no
  // memory for them.
  bool Reserve(std::size_t bytes);
  // Adds the bytes at the end, making room as Reserve does; false when there is none.
  bool Append(std::string_view bytes);

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  std::string_view View() const { return {data_, size_}; }

 private:
  void Release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace win
