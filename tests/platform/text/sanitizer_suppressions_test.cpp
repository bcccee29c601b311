// Under the address sanitizer (whichever compiler announces it), the text stack hands the leak
// checker its suppressions for fontconfig's own lost allocations.
#include <gtest/gtest.h>

#include <string>

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions();

namespace win::detail::text {
void KeepSanitizerSuppressions();
}

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TEST_ADDRESS_SANITIZER)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(SanitizerSuppressionsTest, FontconfigLeaksAreSuppressedUnderTheAddressSanitizer) {
  if (!kAddressSanitizer)
    GTEST_SKIP() << "not an address-sanitizer build";
  win::detail::text::KeepSanitizerSuppressions();
  ASSERT_NE(&__lsan_default_suppressions, nullptr);
  EXPECT_NE(std::string(__lsan_default_suppressions()).find("leak:libfontconfig.so"),
            std::string::npos);
}

}  // namespace
