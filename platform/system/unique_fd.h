// UniqueFd: sole ownership of one open file descriptor, closed when the owner goes (-1 is none).
// What close reports is ignored; a caller that must know (a write's last error) closes what
// release() gives up itself.
#pragma once

#include <unistd.h>

#include "platform/base/unique_handle.h"

namespace win::detail {

inline void CloseFd(int fd) {
  ::close(fd);
}

using UniqueFd = UniqueHandle<int, &CloseFd, -1>;

}  // namespace win::detail
