/*
 * Counts the bytes each call to inflate produces, as the growth of the stream's total_out, and
 * adds them to one atomic total that any thread may read.
 */
#include "tests/platform/web/inflate_meter.h"

#include <dlfcn.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<std::uint64_t> inflated{0};

using InflateFunction = int (*)(z_streamp, int);

InflateFunction ZlibInflate() {
  static const auto function = [] {
    // RTLD_NEXT skips the program's own inflate, which would otherwise call itself without end.
    auto* found = reinterpret_cast<InflateFunction>(dlsym(RTLD_NEXT, "inflate"));
    if (!found)
      std::abort();
    return found;
  }();
  return function;
}

}  // namespace

extern "C" int inflate(z_streamp stream, int flush) {
  const uLong before = stream->total_out;
  const int result = ZlibInflate()(stream, flush);
  inflated += stream->total_out - before;
  return result;
}

namespace web_test {

std::uint64_t InflatedBytes() {
  return inflated.load();
}

}  // namespace web_test
