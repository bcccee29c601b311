/*
 * Formats byte counts, the progress label and the bar position from the received and total sizes.
 */
#include "updater/progress_text.h"

#include <cmath>

#include "framework/basic_format.h"

namespace updater {

namespace {

constexpr std::uint64_t kMebibyte = 1u << 20;

double Fraction(std::uint64_t received, std::uint64_t total) {
  return static_cast<double>(received) / static_cast<double>(total);
}

}  // namespace

std::u16string SizeText(std::uint64_t bytes) {
  if (bytes < kMebibyte)
    return framework::Format(static_cast<double>(bytes) / 1024.0, u"#0.0 KB");
  return framework::Format(static_cast<double>(bytes) / static_cast<double>(kMebibyte),
                           u"#0.00 MB");
}

// The total must be above 0, as the percentage divides by it. Half of 1 MiB (524288 of 1048576)
// shows 1.00 MB, 50% and 512.0 KB left.
std::u16string ProgressText(std::uint64_t received, std::uint64_t total) {
  std::u16string text = u"大小: " + SizeText(total);
  text += u";  下载:" + framework::Format(Fraction(received, total), u"#0%") + u";  ";
  // A server may send more than it announced before the transfer is refused; nothing is left.
  const std::uint64_t left = received < total ? total - received : 0;
  text += u"剩余: " + SizeText(left);
  return text;
}

int ProgressPosition(std::uint64_t received, std::uint64_t total) {
  if (total == 0)
    return 0;
  // Under the default rounding mode halves go to the even number: 1 of 8 is 12.5 and gives 12, 3
  // of 8 is 37.5 and gives 38.
  return static_cast<int>(std::nearbyint(Fraction(received, total) * 100.0));
}

}  // namespace updater
