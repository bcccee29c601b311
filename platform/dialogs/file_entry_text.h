// How the drawn file dialog writes a file's size and time of change.
#pragma once

#include <cstdint>
#include <string>

namespace win::detail {

// "0 KB", "1 KB" (every started kilobyte counts), "1023 KB", "1.5 MB", "2.0 GB".
std::u16string SizeText(std::uint64_t bytes);
// Local time as "2024-05-01 13:45"; empty for 0.
std::u16string TimeText(std::int64_t seconds_since_1970);

}  // namespace win::detail
