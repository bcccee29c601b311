/*
 * Checks how a record with fields split by "|" is read into an offer, how the offer is shown, and
 * how program paths are joined. In the cases that give an offer the word "Updates" stands
 * somewhere in the record, not necessarily in the notes.
 */
#include "updater/update_record.h"

#include <gtest/gtest.h>

#include "updater/update_paths.h"

namespace updater {
namespace {

TEST(UpdateRecordTest, OfferTakesVersionAddressAndNotes) {
  const struct {
    const char16_t* record;
    const char16_t* version;
    const char16_t* address;
    const char16_t* notes;
  } cases[] = {
      {u"2.0.1|7|http://h/new|Updates: faster", u"2.0.1", u"http://h/new", u"Updates: faster"},
      // Fields after the notes are ignored; the second field is never read.
      {u"2.0.1|x|http://h/new|Updates|more", u"2.0.1", u"http://h/new", u"Updates"},
      // Fewer fields than four: the missing ones are empty, the updater still runs.
      {u"Updates 3.0|1|http://h/new", u"Updates 3.0", u"http://h/new", u""},
      {u"Updates", u"Updates", u"", u""},
  };
  for (const auto& c : cases) {
    const std::optional<OfferedUpdate> offer = ReadOfferedUpdate(c.record);
    // Stops before an empty optional is dereferenced; the record's length in the message tells
    // which case failed.
    ASSERT_TRUE(offer) << std::u16string_view(c.record).size();
    EXPECT_EQ(offer->version, c.version);
    EXPECT_EQ(offer->download_address, c.address);
    EXPECT_EQ(offer->notes, c.notes);
  }
}

TEST(UpdateRecordTest, TextWithoutMarkerOffersNothing) {
  EXPECT_FALSE(ReadOfferedUpdate(u""));
  // All four fields are there, but the marker is matched by case, so this is no offer.
  EXPECT_FALSE(ReadOfferedUpdate(u"2.0.1|7|http://h/new|updates in lower case"));
  EXPECT_EQ(OfferText(std::nullopt), u"Do not update");
}

TEST(UpdateRecordTest, OfferTextShowsVersionThenNotesOnTheirOwnLine) {
  EXPECT_EQ(OfferText(OfferedUpdate{u"2.0.1", u"http://h/new", u"Updates: faster"}),
            u"Version: V2.0.1\r\nUpdates: faster");
}

TEST(UpdatePathsTest, FolderAndNameJoinWithOneSeparator) {
  EXPECT_EQ(JoinProgramPath(u"/opt/lingvaro", u"tmp.tmp"), u"/opt/lingvaro/tmp.tmp");
  // A slash that already ends the folder is not doubled.
  EXPECT_EQ(JoinProgramPath(u"/opt/lingvaro/", u"tmp.tmp"), u"/opt/lingvaro/tmp.tmp");
  EXPECT_EQ(TranslatorPath(u"/opt/lingvaro", u"lingvaro"), u"/opt/lingvaro/lingvaro");
}

TEST(UpdatePathsTest, RootFolderHasNoDoubledSeparatorExceptInTheFailureMessage) {
  EXPECT_EQ(TranslatorPath(u"/", u"lingvaro"), u"/lingvaro");
  // The message form puts a slash after the folder whatever it ends with: "/" + "/" + "lingvaro".
  EXPECT_EQ(TranslatorPathForMessage(u"/", u"lingvaro"), u"//lingvaro");
  EXPECT_EQ(TranslatorPathForMessage(u"/opt", u"lingvaro"), u"/opt/lingvaro");
}

}  // namespace
}  // namespace updater
