/*
 * Checks the naming of history speech files and the stepping between history slots. A name carries
 * the slot digit and then the side digit, so slot 2 with the source side gives soun21.tmp.
 */
#include "core/history.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(HistoryTest, SpeechCopiesAreNamedBySlotThenSide) {
  EXPECT_EQ(HistorySpeechCopyName(0, kTranslationSide), u"soun00.tmp");
  EXPECT_EQ(HistorySpeechCopyName(0, kSourceSide), u"soun01.tmp");
  EXPECT_EQ(HistorySpeechCopyName(2, kTranslationSide), u"soun20.tmp");
  EXPECT_EQ(HistorySpeechCopyName(2, kSourceSide), u"soun21.tmp");
}

TEST(HistoryTest, SlotsRingForwardAndBack) {
  // One entry per slot: the loop runs to kHistorySlots, so a larger ring needs longer arrays here
  // or it reads past their ends.
  const int next[] = {1, 2, 0};
  const int previous[] = {2, 0, 1};
  for (int slot = 0; slot < kHistorySlots; ++slot) {
    EXPECT_EQ(NextHistorySlot(slot), next[slot]) << slot;
    EXPECT_EQ(PreviousHistorySlot(slot), previous[slot]) << slot;
  }
}

}  // namespace
}  // namespace core
