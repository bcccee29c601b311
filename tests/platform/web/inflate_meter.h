// The bytes that zlib's inflate has given out in the test program, whichever library called it:
// the program carries an inflate of its own, which the dynamic linker binds before zlib's and
// which hands each call on to zlib's.
#pragma once

#include <cstdint>

namespace web_test {

// Bytes inflated since the program started (by any thread).
std::uint64_t InflatedBytes();

}  // namespace web_test
