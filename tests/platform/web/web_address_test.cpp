// Addresses of pages, images, links and sounds: resolution of relative references, local files
// as addresses and back, and what may stand in a request.
#include "platform/web/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace win::detail::web {
namespace {

// A reference and the absolute address it must give when met in a page at the base address.
struct Resolution {
  const char* name;
  std::string base;
  std::string reference;
  std::string expected;
};

void PrintTo(const Resolution& r, std::ostream* out) {
  *out << r.name;
}

class ResolveAddressTest : public ::testing::TestWithParam<Resolution> {};

TEST_P(ResolveAddressTest, Resolves) {
  EXPECT_EQ(ResolveAddress(GetParam().base, GetParam().reference), GetParam().expected);
}

constexpr char kExampleBase[] = "http://a/b/c/d;p?q";

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAddressTest,
    ::testing::Values(
        // The normal and abnormal examples of RFC 3986 section 5.4.
        Resolution{"Name", kExampleBase, "g", "http://a/b/c/g"},
        Resolution{"DotName", kExampleBase, "./g", "http://a/b/c/g"},
        Resolution{"Folder", kExampleBase, "g/", "http://a/b/c/g/"},
        Resolution{"Rooted", kExampleBase, "/g", "http://a/g"},
        Resolution{"Authority", kExampleBase, "//g", "http://g"},
        Resolution{"Query", kExampleBase, "?y", "http://a/b/c/d;p?y"},
        Resolution{"NameAndQuery", kExampleBase, "g?y", "http://a/b/c/g?y"},
        Resolution{"Fragment", kExampleBase, "#s", "http://a/b/c/d;p?q#s"},
        Resolution{"Empty", kExampleBase, "", "http://a/b/c/d;p?q"},
        Resolution{"Parent", kExampleBase, "../g", "http://a/b/g"},
        Resolution{"GrandParent", kExampleBase, "../../g", "http://a/g"},
        Resolution{"AboveTheRoot", kExampleBase, "../../../../g", "http://a/g"},
        Resolution{"DotsInside", kExampleBase, "./g/.", "http://a/b/c/g/"},
        Resolution{"Absolute", kExampleBase, "https://other/x/../y", "https://other/y"},
        Resolution{"SchemeInAnyCase", kExampleBase, "HTTP://Other/", "http://Other/"},
        // A base that is only a scheme and a host, as the speech pages' base is.
        Resolution{"HostOnlyBase", "http://127.0.0.1:5000", "translate_tts?q=a&tl=en",
                   "http://127.0.0.1:5000/translate_tts?q=a&tl=en"},
        Resolution{"FileBase", "file:///tmp/x/soun(0).tmp", "pic.png", "file:///tmp/x/pic.png"},
        Resolution{"OtherScheme", kExampleBase, "g:h", "g:h"}),
    [](const auto& info) { return std::string(info.param.name); });

// The way there and back must lose nothing, since a file name may hold characters that have a
// meaning of their own in an address.
TEST(WebAddressTest, LocalPathsBecomeFileAddressesAndComeBack) {
  for (const std::string path :
       {"/tmp/soun(0).tmp", "/tmp/a b/100%#1?.html", "/tmp/\xE4\xB8\xAD.html"}) {
    const std::string address = FileAddressFromPath(path);
    EXPECT_TRUE(address.starts_with("file:///")) << address;
    EXPECT_EQ(address.find_first_of(" #?", 8), std::string::npos) << address;
    // The second path also holds a "%", which must itself be escaped, or decoding could take it
    // for the start of an escape.
    EXPECT_EQ(PathFromFileAddress(address), path);
  }
  EXPECT_EQ(PathFromFileAddress("file://localhost/tmp/a"), "/tmp/a");
  // A host other than localhost names another machine, so there is no local path to return.
  EXPECT_EQ(PathFromFileAddress("file://server/share/a"), std::nullopt);
  EXPECT_EQ(PathFromFileAddress("http://host/a"), std::nullopt);
  EXPECT_EQ(PathFromFileAddress("file:relative"), std::nullopt);
}

TEST(WebAddressTest, OnlyAbsoluteHttpAndHttpsAddressesAreHttp) {
  EXPECT_TRUE(IsHttpAddress("http://host/"));
  EXPECT_TRUE(IsHttpAddress("HTTPS://host:8443/a?b"));
  // The first two have the right scheme but no host, so checking the scheme alone would not be
  // enough.
  for (const char* other : {"http:relative", "http://", "ftp://host/", "file:///tmp/a",
                            "javascript:alert(1)", "//host/a", "/tmp/a", ""})
    EXPECT_FALSE(IsHttpAddress(other)) << other;
}

TEST(WebAddressTest, RequestsGetTheirUnsafeBytesEscaped) {
  // Escaping goes byte by byte, so the two UTF-8 bytes of one letter become %C3%A9. The fragment
  // is dropped, as HTTP does not send it to the server.
  EXPECT_EQ(EncodeForRequest("http://h/t?q=a b&x=\"<\xC3\xA9>\"#f"),
            "http://h/t?q=a%20b&x=%22%3C%C3%A9%3E%22#f");
  // Escapes already present stay as they are; escaping their "%" again would turn %20 into %2520
  // and ask for another resource.
  EXPECT_EQ(EncodeForRequest("http://h/a%20b?c=%26"), "http://h/a%20b?c=%26");
  // Hex digits count in either case, a "%" without two of them stays as text, and "+" is not
  // turned into a blank.
  EXPECT_EQ(PercentDecode("a%3Fb%3d%zz%4+"), "a?b=%zz%4+");
}

}  // namespace
}  // namespace win::detail::web
