/*
 * Checks a collection that keeps its items in order, numbers them from 1 and can also find them by
 * an optional key. Each test starts with the same three keyed items, changes or queries them, and
 * compares the whole contents. The error cases share one test body that expects a given error
 * number and an untouched collection.
 */
#include "framework/keyed_collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framework {
namespace {

class KeyedCollectionTest : public testing::Test {
 protected:
  void SetUp() override {
    items_.Add("one", u"One");
    items_.Add("two", u"Two");
    items_.Add("three", u"Three");
  }

  // Goes through the collection's own iterators rather than Item, so each comparison also checks
  // the order of iteration.
  std::vector<std::string> Contents() const {
    std::vector<std::string> out;
    for (const std::string& item : items_)
      out.push_back(item);
    return out;
  }

  KeyedCollection<std::string> items_;
};

TEST_F(KeyedCollectionTest, KeepsInsertionOrderAtOneBasedPositions) {
  EXPECT_EQ(items_.Count(), 3);
  EXPECT_EQ(items_.Item(1), "one");
  EXPECT_EQ(items_.Item(3), "three");
  EXPECT_EQ(Contents(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(KeyedCollectionTest, KeysMatchWithoutLetterCase) {
  EXPECT_EQ(items_.Item(u"TWO"), "two");
  EXPECT_EQ(items_.Item(u"three"), "three");
  EXPECT_TRUE(items_.Contains(u"oNe"));
  EXPECT_FALSE(items_.Contains(u"four"));
  EXPECT_EQ(items_.KeyAt(2), u"Two");  // as written
}

struct ErrorCase {
  const char* name;
  std::function<void(KeyedCollection<std::string>&)> call;
  std::int32_t number;
};

// Lets the test library show the case by its name, as the stored function has no readable form.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyedCollectionErrorTest : public KeyedCollectionTest,
                                 public testing::WithParamInterface<ErrorCase> {};

TEST_P(KeyedCollectionErrorTest, RaisesAndLeavesTheCollectionUnchanged) {
  try {
    GetParam().call(items_);
    // Leaves the test at once, so the checks after the try block run only when an error was
    // raised.
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), GetParam().number);
  }
  EXPECT_EQ(Contents(), (std::vector<std::string>{"one", "two", "three"}));
  // Looks up by key as well, since a failed call could leave the items right and the key index
  // wrong.
  EXPECT_EQ(items_.Item(u"two"), "two");
}

using Items = KeyedCollection<std::string>;

// With three items, 4 is the first position past the end. A bad position and a missing key raise
// different numbers, and tWo collides with Two because keys ignore letter case.
INSTANTIATE_TEST_SUITE_P(
    Calls, KeyedCollectionErrorTest,
    testing::Values(
        ErrorCase{"ItemZero", [](Items& c) { c.Item(0); }, kErrSubscriptOutOfRange},
        ErrorCase{"ItemPastEnd", [](Items& c) { c.Item(4); }, kErrSubscriptOutOfRange},
        ErrorCase{"ItemMissingKey", [](Items& c) { c.Item(u"four"); }, kErrInvalidProcedureCall},
        ErrorCase{"RemoveZero", [](Items& c) { c.Remove(0); }, kErrSubscriptOutOfRange},
        ErrorCase{"RemoveMissingKey", [](Items& c) { c.Remove(u"x"); }, kErrInvalidProcedureCall},
        ErrorCase{"AddDuplicateKey", [](Items& c) { c.Add("again", u"tWo"); }, kErrDuplicateKey},
        ErrorCase{"AddBeforeBadPosition",
                  [](Items& c) { c.Add("x", std::nullopt, Placement::Before(4)); },
                  kErrSubscriptOutOfRange},
        ErrorCase{"AddAfterMissingKey",
                  [](Items& c) { c.Add("x", u"x", Placement::After(u"none")); },
                  kErrInvalidProcedureCall},
        ErrorCase{"KeyAtPastEnd", [](Items& c) { c.KeyAt(5); }, kErrSubscriptOutOfRange}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST_F(KeyedCollectionTest, RemoveShiftsPositionsAndFreesTheKey) {
  items_.Remove(u"ONE");
  EXPECT_EQ(items_.Count(), 2);
  EXPECT_EQ(items_.Item(1), "two");
  items_.Add("new one", u"one");
  EXPECT_EQ(items_.Item(3), "new one");
  items_.Remove(1);
  EXPECT_EQ(Contents(), (std::vector<std::string>{"three", "new one"}));
  // The item moved from position 3 to 2 when the first one was removed, and its key must still
  // find it.
  EXPECT_EQ(items_.Item(u"one"), "new one");
}

TEST_F(KeyedCollectionTest, PlacementBeforeAndAfter) {
  items_.Add("a", std::nullopt, Placement::Before(1));
  items_.Add("b", u"b", Placement::After(u"two"));
  // There are five items at this point (a, one, two, b, three), so placing after 5 appends c at
  // the end.
  items_.Add("c", std::nullopt, Placement::After(5));
  items_.Add("d", std::nullopt, Placement::Before(u"THREE"));
  EXPECT_EQ(Contents(), (std::vector<std::string>{"a", "one", "two", "b", "d", "three", "c"}));
  EXPECT_EQ(items_.Item(u"b"), "b");
}

TEST_F(KeyedCollectionTest, ItemsWithoutKeysAndChangesThroughItem) {
  items_.Add("plain");
  EXPECT_FALSE(items_.KeyAt(4).has_value());
  // Item gives a reference to the stored element, so assigning or appending through it changes the
  // collection.
  items_.Item(u"one") = "ONE";
  items_.Item(4) += "!";
  EXPECT_EQ(Contents(), (std::vector<std::string>{"ONE", "two", "three", "plain!"}));
  items_.Clear();
  EXPECT_EQ(items_.Count(), 0);
  EXPECT_FALSE(items_.Contains(u"one"));
}

}  // namespace
}  // namespace framework
