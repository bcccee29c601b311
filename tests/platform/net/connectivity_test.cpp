/*
 * Checks the answer of InternetGetConnectedStateExA twice, once forced through
 * testing::SetOnlineState and once as the system gives it, and checks that DeleteUrlCacheEntryA
 * reports success. The second check needs a start without a forced answer, so the fixture runs the
 * reset hooks after each test.
 */
#include "platform/net/connectivity.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/reset.h"
#include "platform/net/net_testing.h"

namespace win {
namespace {

class ConnectivityTest : public ::testing::Test {
 protected:
  void TearDown() override { detail::RunResetHooks(); }
};

TEST_F(ConnectivityTest, TestAnswerDecidesResultFlagsAndName) {
  char name[512];
  DWORD flags = 0;
  testing::SetOnlineState(true);
  EXPECT_EQ(InternetGetConnectedStateExA(&flags, name, sizeof(name), 0), TRUE);
  EXPECT_TRUE(flags & INTERNET_CONNECTION_LAN);
  EXPECT_STREQ(name, "LAN");
  testing::SetOnlineState(false);
  // The leftover text shows that the offline call itself empties the buffer.
  std::strcpy(name, "stale");
  EXPECT_EQ(InternetGetConnectedStateExA(&flags, name, sizeof(name), 0), FALSE);
  EXPECT_TRUE(flags & INTERNET_CONNECTION_OFFLINE);
  EXPECT_STREQ(name, "");
  // A name buffer of one character still ends in NUL.
  testing::SetOnlineState(true);
  char tiny[1] = {'x'};
  EXPECT_EQ(InternetGetConnectedStateExA(nullptr, tiny, 1, 0), TRUE);
  EXPECT_EQ(tiny[0], '\0');
}

TEST_F(ConnectivityTest, SystemAnswerIsConsistentWithItsFlags) {
  DWORD flags = 0;
  char name[512] = {};
  const BOOL online = InternetGetConnectedStateExA(&flags, name, sizeof(name), 0);
  // Passes with or without a network: only the agreement of result, LAN flag and name is checked.
  EXPECT_EQ(online == TRUE, (flags & INTERNET_CONNECTION_LAN) != 0);
  EXPECT_EQ(online == TRUE, std::strlen(name) > 0);
  EXPECT_STRNE(name, "lo");
}

TEST_F(ConnectivityTest, UrlCacheDeletionSucceeds) {
  EXPECT_TRUE(DeleteUrlCacheEntryA("http://127.0.0.1/LVRenovix/Renovix2.txt"));
}

}  // namespace
}  // namespace win
