// The small local services: maker's file fetches, the temporary folder, the online question
// and writing a resource to a file.
#include <gtest/gtest.h>

#include "core/connectivity.h"
#include "core/http_fetch.h"
#include "core/resource_file.h"
#include "core/temp_folder.h"
#include "tests/core/core_fakes.h"

namespace core {
namespace {

// GoogleTest builds a new fixture for each test, so the fake client starts with an empty request
// log and no reply left from another test.
class HttpFetchTest : public ::testing::Test {
 protected:
  testing::FakeHttpClient http;
  testing::FakeSystemServices system;
};

// One server reply and what three readers make of it: update_mode is HttpGetBody with true,
// list_mode is HttpGetBody with false, and text_mode is HttpGetText.
struct FetchCase {
  const char* name;
  std::u16string reply;
  std::u16string update_mode;
  std::u16string list_mode;
  std::u16string text_mode;
};

void PrintTo(const FetchCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the parameter through WithParamInterface because HttpFetchTest already derives from Test;
// TestWithParam would bring in a second Test base.
class HttpFetchMarkerTest : public HttpFetchTest,
                            public ::testing::WithParamInterface<FetchCase> {};

TEST_P(HttpFetchMarkerTest, CutsAfterMarkers) {
  http.ReplyWith(GetParam().reply);
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/u", true), GetParam().update_mode);
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/a", false), GetParam().list_mode);
  EXPECT_EQ(HttpGetText(http, u"http://127.0.0.1:1/c"), GetParam().text_mode);
  // Stops here on a wrong count, since requests[0] is read below. It also shows that a reader
  // sends one request and does not retry when its marker is missing.
  ASSERT_EQ(http.requests.size(), 3u);
  for (const auto& request : http.requests)
    EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(http.requests[0].address, u"http://127.0.0.1:1/u");
}

// Update mode gives the whole reply if it holds "Updates", while the other two give what follows
// their marker. For "=LVC_AD=a=LVC_AD=b" the cut is made at the first marker, so the second one
// stays in the result as plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, HttpFetchMarkerTest,
    ::testing::Values(
        FetchCase{"UpdateRecord", u"2.1.0|0|x|Updates", u"2.1.0|0|x|Updates", u"", u""},
        FetchCase{"UpdatesIsCaseSensitive", u"2.1.0|0|x|updates", u"", u"", u""},
        FetchCase{"AdList", u"junk=LVC_AD=http://a/<|http://b/", u"", u"http://a/<|http://b/", u""},
        FetchCase{"AdMarkerWithNothingAfter", u"=LVC_AD=", u"", u"", u""},
        FetchCase{"FirstAdMarkerCounts", u"=LVC_AD=a=LVC_AD=b", u"", u"a=LVC_AD=b", u""},
        // "=LVC_ADCD=" begins with "=LVC_AD", not "=LVC_AD=", so only its own reader finds it.
        FetchCase{"LinkList", u"x=LVC_ADCD=http://a/|A", u"", u"", u"http://a/|A"},
        FetchCase{"Empty", u"", u"", u"", u""}),
    [](const auto& info) { return info.param.name; });

// HttpReply carries the raw bytes and the decoded text side by side. They differ in marker and in
// the final "!", so a result tells which of the two was read.
TEST_F(HttpFetchTest, BodyIsReadInAnsiCodePageAndTextAsDeclared) {
  // The bytes are Latin-1 "é"; the decoded text says otherwise, as a declared charset would.
  http.reply = HttpReply{200, "=LVC_AD=caf\xE9", u"=LVC_ADCD=caf\u00E9!"};
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/a", false), u"caf\u00E9");
  EXPECT_EQ(HttpGetText(http, u"http://127.0.0.1:1/c"), u"caf\u00E9!");
}

TEST_F(HttpFetchTest, FailuresGiveEmptyText) {
  http.reply = std::nullopt;
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/u", true), u"");
  EXPECT_EQ(HttpGetText(http, u"http://127.0.0.1:1/c"), u"");
  // This body would satisfy all three readers, so the empty results below come from the status 404
  // alone.
  http.ReplyWith(u"=LVC_ADCD=Updates =LVC_AD=x", 404);
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/u", true), u"");
  EXPECT_EQ(HttpGetBody(http, system, u"http://127.0.0.1:1/a", false), u"");
  EXPECT_EQ(HttpGetText(http, u"http://127.0.0.1:1/c"), u"");
}

// Neither folder is adjusted: the reported one keeps its final slash and the program folder has
// none. Code that appends a file name therefore has to go through JoinFolderAndName.
TEST(TempFolderTest, ReportedFolderOrProgramFolder) {
  testing::FakeSystemServices system;
  system.temp_path = "/tmp/lingvaro-1000/";
  EXPECT_EQ(GetTempFolder(system), u"/tmp/lingvaro-1000/");
  system.temp_path = "";
  EXPECT_EQ(GetTempFolder(system), u"/opt/lingvaro");
}

TEST(TempFolderTest, LongFolderIsNotCut) {
  testing::FakeSystemServices system;
  system.temp_path = "/" + std::string(250, 'd') + "/";
  EXPECT_EQ(testing::Narrow(GetTempFolder(system)), system.temp_path);
}

// The folder comes in UTF-16: letters outside the ANSI code page are kept, not made "?".
TEST(TempFolderTest, FolderOutsideTheCodePageKeepsItsLetters) {
  testing::FakeSystemServices system;
  system.temp_path = "/tmp/";
  // The fake reports both parts joined, so the ASCII start and the wide rest must come back as one
  // path.
  system.temp_path_wide = u"пример-例/";
  EXPECT_EQ(GetTempFolder(system), u"/tmp/пример-例/");
}

TEST(TempFolderTest, JoinAddsSeparatorOnlyWhenMissing) {
  EXPECT_EQ(JoinFolderAndName(u"/tmp/x/", u"a.tmp"), u"/tmp/x/a.tmp");
  EXPECT_EQ(JoinFolderAndName(u"/tmp/x", u"a.tmp"), u"/tmp/x/a.tmp");
  EXPECT_EQ(JoinFolderAndName(u"/", u"a.tmp"), u"/a.tmp");
}

TEST(ConnectivityTest, OnlineOnlyWhenTheQueryAnswersOne) {
  testing::FakeConnectionState system;
  // A BOOL usually counts as true when it is not zero. Here 2 and -1 must mean offline, so a plain
  // truth test in IsOnline would fail the last two rows.
  const std::pair<win::BOOL, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [answer, online] : cases) {
    system.connected_result = answer;
    EXPECT_EQ(IsOnline(system), online) << answer;
  }
}

TEST(ConnectivityTest, HandsOutFlagsAndNameUpToNul) {
  testing::FakeConnectionState system;
  system.connection_flags = 0x12;
  // The explicit length 19 is 14 letters, the NUL and "junk"; without it the string would end at
  // the NUL and the cut would go untested.
  system.connection_name = std::string("LAN Connection\0junk", 19);
  win::DWORD flags = 0;
  std::string name;
  EXPECT_TRUE(GetConnectedState(system, flags, name));
  EXPECT_EQ(flags, 0x12u);
  EXPECT_EQ(name, "LAN Connection");
  EXPECT_EQ(system.last_name_length, 512u);
  EXPECT_EQ(system.last_reserved, 0u);
}

// Knows a single resource, and both name and type must match; anything else gives nullopt, which
// stands for a missing resource.
class FakeResources : public ResourceSource {
 public:
  std::optional<std::string> LoadResourceBytes(std::u16string_view name,
                                               std::u16string_view type) override {
    // The literal is split because "\x7FE" would read the "E" as a further hex digit. The length
    // 10 is 1 + 3 + 1 + 5 and keeps the NUL inside.
    if (name == u"Renovix" && type == u"UPDATE")
      return std::string(
          "\x7F"
          "ELF\0bytes",
          10);
    return std::nullopt;
  }
};

TEST(SaveResToFileTest, WritesResourceBytesReplacingTheFile) {
  FakeResources resources;
  testing::FakeFileSystem files;
  // The old content is longer than the 10 new bytes, so a write that failed to truncate would
  // leave a tail of "o" behind.
  files.files[u"/opt/lingvaro/Renovix"] = std::string(100, 'o');
  EXPECT_TRUE(SaveResToFile(resources, files, u"Renovix", u"UPDATE", u"/opt/lingvaro/Renovix"));
  EXPECT_EQ(files.Content(u"/opt/lingvaro/Renovix"), std::string("\x7F"
                                                                 "ELF\0bytes",
                                                                 10));
}

TEST(SaveResToFileTest, MissingResourceOrUnwritableFileIsFalse) {
  FakeResources resources;
  testing::FakeFileSystem files;
  EXPECT_FALSE(SaveResToFile(resources, files, u"Nothing", u"AD", u"/tmp/x"));
  EXPECT_FALSE(files.Exists(u"/tmp/x"));
  // The resource exists this time, so the false result can come just from the write.
  files.read_only = true;
  EXPECT_FALSE(SaveResToFile(resources, files, u"Renovix", u"UPDATE", u"/tmp/x"));
}

}  // namespace
}  // namespace core
