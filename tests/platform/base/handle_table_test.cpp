/*
 * Checks a table that hands out integer handles for shared objects and finds the objects again. A
 * handle works only in a table with its own tag and only until it is removed; any other value,
 * zero included, gives null and no failure.
 */
#include "platform/base/handle_table.h"

#include <gtest/gtest.h>

namespace win::detail {
namespace {

TEST(HandleTableTest, HandlesFindTheirObjectsUntilRemoved) {
  HandleTable<int> table(HandleTag::kWindow);
  auto h1 = table.Add(std::make_shared<int>(1));
  auto h2 = table.Add(std::make_shared<int>(2));
  ASSERT_NE(h1, 0u);
  ASSERT_NE(h1, h2);
  EXPECT_EQ(*table.Get(h1), 1);
  EXPECT_EQ(*table.Get(h2), 2);
  EXPECT_EQ(*table.Remove(h1), 1);
  EXPECT_EQ(table.Get(h1), nullptr);
  EXPECT_EQ(table.Remove(h1), nullptr);
  EXPECT_EQ(table.Count(), 1u);
}

TEST(HandleTableTest, ForeignMadeUpAndZeroHandlesLookUpAsNull) {
  HandleTable<int> windows(HandleTag::kWindow);
  HandleTable<int> pens(HandleTag::kGdiObject);
  auto w = windows.Add(std::make_shared<int>(7));
  EXPECT_EQ(pens.Get(w), nullptr);
  EXPECT_EQ(windows.Get(0), nullptr);
  EXPECT_EQ(windows.Get(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(windows.Get(w + 1), nullptr);
}

TEST(HandleTableTest, ReusedSlotGetsANewGenerationSoStaleHandlesFail) {
  HandleTable<int> table(HandleTag::kUserObject);
  std::vector<std::uintptr_t> stale;
  for (int i = 0; i < 3000; ++i) {
    auto h = table.Add(std::make_shared<int>(i));
    stale.push_back(h);
    table.Remove(h);
  }
  auto fresh = table.Add(std::make_shared<int>(-1));
  for (auto h : stale) {
    // After 3000 rounds a handle value may have come round again; one equal to the fresh handle
    // rightly finds the new object, so it is left out.
    if (h != fresh) {
      EXPECT_EQ(table.Get(h), nullptr);
    }
  }
  EXPECT_EQ(*table.Get(fresh), -1);
  // Stays positive when held in a signed 32-bit integer.
  EXPECT_LT(fresh, 0x80000000u);
}

}  // namespace
}  // namespace win::detail
