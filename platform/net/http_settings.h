// Limits of every HTTP exchange of the layer: time-outs, redirects and the largest reply.
// Process-wide defaults, settable (the layer's reset restores them).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace win {

struct HttpSettings {
  std::chrono::milliseconds connect_timeout{15000};
  // A reply kept in memory must arrive whole within this time.
  std::chrono::milliseconds total_timeout{60000};
  // The largest body of a reply, kept in memory or written to a file: a reply that announces a
  // larger one is refused before any of it is taken, and one that runs past it without saying
  // its size is stopped there (ERROR_FILE_TOO_LARGE).
  std::uint64_t max_reply_bytes = 64u << 20;  // 64 MiB
  // A reply written to a file has no total time limit: it fails only when it arrives slower than
  // low_speed_bytes_per_second for low_speed_time, so a large file on a slow link completes
  // while a stalled one does not hang.
  long low_speed_bytes_per_second = 1024;
  std::chrono::milliseconds low_speed_time{60000};
  int max_redirects = 5;
  // A PEM file of the certificate authorities that https servers are checked against instead of
  // the system's (a private server's own authority); empty for the system's.
  std::string certificate_authorities;
};

HttpSettings GetHttpSettings();
void SetHttpSettings(const HttpSettings& settings);

}  // namespace win
