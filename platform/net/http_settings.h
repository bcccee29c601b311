// Limits of every HTTP exchange of the layer: time-outs, redirects and the largest reply kept in
// memory. Process-wide defaults, settable (the layer's reset restores them).
#pragma once

#include <chrono>
#include <cstddef>

namespace win {

struct HttpSettings {
  std::chrono::milliseconds connect_timeout{15000};
  std::chrono::milliseconds total_timeout{60000};
  int max_redirects = 5;
  std::size_t max_reply_bytes = 64u << 20;  // 64 MiB
};

HttpSettings GetHttpSettings();
void SetHttpSettings(const HttpSettings& settings);

}  // namespace win
