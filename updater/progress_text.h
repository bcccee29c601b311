// The download's progress as the updater shows it: the label's text and the bar's position.
#pragma once

#include <cstdint>
#include <string>

namespace updater {

// Below 1 MiB in kilobytes with one decimal ("1024.0 KB"), from 1 MiB on in megabytes with two
// ("1.00 MB"); the decimal sign is the user's.
std::u16string SizeText(std::uint64_t bytes);

// "大小: <total>;  下载:<percent>%;  剩余: <left>" for `total` above 0.
std::u16string ProgressText(std::uint64_t received, std::uint64_t total);

// The bar's position 0..100: the nearest whole percentage, halves to the even neighbour.
int ProgressPosition(std::uint64_t received, std::uint64_t total);

}  // namespace updater
