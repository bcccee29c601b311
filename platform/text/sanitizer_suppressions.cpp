// Leak-checker suppressions for the font libraries. fontconfig's configuration parser loses a
// few small allocations while it reads the system's font configuration; they are not ours and
// would otherwise fail every sanitised program that draws text.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace win::detail::text {
// Referenced from the font candidates so that the linker keeps this object file.
void KeepSanitizerSuppressions() {}
}  // namespace win::detail::text
