// A large mixed-script text (Latin, Thai, Chinese and Arabic lines with CR LF) for the
// benchmarks of the translator's text work.
#pragma once

#include <cstddef>
#include <string>

namespace bench_text {

inline std::u16string LargeText(std::size_t units) {
  const std::u16string line = u"Translate สวัสดีครับ 中文翻译 مرحبا بالعالم\r\n";
  std::u16string text;
  while (text.size() < units)
    text += line;
  text.resize(units);
  return text;
}

}  // namespace bench_text
