/*
 * Feeds one URI per case to PathFromFileUri and compares the result with a UTF-16 path, or with
 * nullopt where the URI must be refused. Percent escapes are decoded to bytes and the bytes read
 * as UTF-8, so %C3%A9 becomes one é.
 */
#include <gtest/gtest.h>

#include "platform/dialogs/file_chooser_portal.h"

namespace win::detail {
namespace {

struct UriCase {
  const char* name;
  const char* uri;
  std::optional<std::u16string> path;
};

void PrintTo(const UriCase& c, std::ostream* os) {
  *os << c.name;
}

class PathFromFileUriTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(PathFromFileUriTest, DecodesLocalFileAddressesOnly) {
  EXPECT_EQ(PathFromFileUri(GetParam().uri), GetParam().path);
}

// An empty host and "localhost" both mean this machine. An escape needs two hex digits, and %00 is
// refused although it is well formed, since a path cannot hold a NUL.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PathFromFileUriTest,
    ::testing::Values(UriCase{"Plain", "file:///home/a/b.txt", u"/home/a/b.txt"},
                      UriCase{"Escapes", "file:///tmp/my%20notes%2B%25.txt",
                              u"/tmp/my notes+%.txt"},
                      UriCase{"Utf8", "file:///tmp/%C3%A9t%C3%A9%E4%B8%AD.txt", u"/tmp/été中.txt"},
                      UriCase{"Localhost", "file://localhost/etc/x", u"/etc/x"},
                      UriCase{"OtherHost", "file://server/share/x", std::nullopt},
                      UriCase{"OtherScheme", "sftp://host/x", std::nullopt},
                      UriCase{"BrokenEscape", "file:///tmp/a%2", std::nullopt},
                      UriCase{"NotHexEscape", "file:///tmp/a%zz", std::nullopt},
                      UriCase{"NulEscape", "file:///tmp/a%00b", std::nullopt}),
    [](const ::testing::TestParamInfo<UriCase>& info) { return info.param.name; });

}  // namespace
}  // namespace win::detail
