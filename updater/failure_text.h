// The label text after a failed download: the updater's words and, in brackets, what failed.
#pragma once

#include <string>

#include "updater/downloader.h"

namespace updater {

// "升级失败, 请重试." followed by the cause: the server's answer, a time-out, no connection, a
// broken connection, an unsafe redirect or certificate, or a file that could not be written.
std::u16string DownloadFailureText(const DownloadFailure& failure);

}  // namespace updater
