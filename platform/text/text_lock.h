// The text engine's one lock: FreeType faces, HarfBuzz fonts and the caches are shared by every
// thread that draws text, so each public text call holds this lock while it works.
#pragma once

#include <mutex>

namespace win::detail::text {

std::recursive_mutex& TextEngineMutex();

}  // namespace win::detail::text
