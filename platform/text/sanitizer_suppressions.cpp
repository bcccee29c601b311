// Leak-checker suppressions for the font libraries. fontconfig's configuration parser loses a
// few small allocations while it reads the system's font configuration; they are not ours and
// would otherwise fail every sanitised program that draws text. GCC announces the address
// sanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINGVARO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LINGVARO_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace win::detail::text {
// Referenced from the font candidates so that the linker keeps this object file.
void KeepSanitizerSuppressions() {}
}  // namespace win::detail::text
