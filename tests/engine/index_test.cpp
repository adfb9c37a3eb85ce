// The index of a data pak: records, lists and format upgrades.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pak_ops.h"
#include "engine/vistle_index.h"
#include "engine_fixture.h"
#include "foundation/date_time.h"

namespace {

// Uses index_ and pak_ from IndexFixture.
class IndexTest : public IndexFixture {
 protected:
  // Adds a record with a name, kind and flags, visible in every edition and channel.
  void Add(std::int32_t id, std::uint8_t kind, const char* name, std::uint32_t flags) {
    RecordPtr record = index_->NewRecord(id);
    record->data.kind = kind;
    record->data.flags = flags;
    record->data.editionMask = record->data.channelMask = 0xFFFFFFFF;
    cPakFile::SetString(record->name, name);
    index_->SaveRecord(*record);
  }
};

TEST_F(IndexTest, NewRecordIsEmptyShowsFrom1980To2999AndIsStored) {
  RecordPtr record = index_->NewRecord(7);
  EXPECT_EQ(Copy(record->data.id), 7u);
  EXPECT_EQ(Copy(record->data.flags), 0u);
  EXPECT_EQ(Copy(record->data.startTime), FromParts(1980, 1, 1, 0, 0, 0, 0));
  EXPECT_EQ(Copy(record->data.endTime), FromParts(2999, 12, 31, 0, 0, 0, 0));
  // The name slot has no chunk yet, so the new record's 153-byte INDX chunk is stored without any
  // PSTR chunk.
  EXPECT_EQ(record->name.index, PAK_NEW_INDEX);
  EXPECT_FALSE(record->name.text.has_value());
  EXPECT_EQ(pak_->GetSize(TAG_INDX, 7), 153u);
  EXPECT_EQ(pak_->Count(TAG_PSTR), 0u);
  RecordPtr loaded = index_->LoadRecord(7);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Copy(loaded->data.endTime), Copy(record->data.endTime));
}

TEST_F(IndexTest, SavedRecordAndTextsReadBackAfterReopening) {
  RecordPtr record = index_->NewRecord(3);
  record->data.kind = KIND_AUXILIARY;
  record->data.maxClicks = 12;
  record->data.latestVersion = 9;
  record->data.recordVersion = INDEX_RECORD_VERSION;  // else loading takes the installed version
  cPakFile::SetString(record->name, "Moon");
  cPakFile::SetString(record->extraText, "extra");
  cPakFile::SetString(record->url, "http://127.0.0.1/moon.pak");
  cPakFile::SetString(record->fileName, "moon.pak");
  index_->SaveRecord(*record);
  // The index points into pak_, so it is destroyed before pak_ is replaced by a read-only
  // reopening.
  index_.reset();
  pak_ = std::make_unique<cPakFile>(Path("data.pak"), true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
  index_ = std::make_unique<cVistleIndex>(pak_.get(), true);
  RecordPtr loaded = index_->LoadRecord(3);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Copy(loaded->data.kind), KIND_AUXILIARY);
  EXPECT_EQ(Copy(loaded->data.maxClicks), 12u);
  EXPECT_EQ(Copy(loaded->data.latestVersion), 9u);
  EXPECT_EQ(Copy(loaded->data.recordVersion), INDEX_RECORD_VERSION);
  EXPECT_EQ(loaded->name.str(), "Moon");
  EXPECT_EQ(loaded->extraText.str(), "extra");
  EXPECT_EQ(loaded->url.str(), "http://127.0.0.1/moon.pak");
  EXPECT_EQ(loaded->fileName.str(), "moon.pak");
  EXPECT_FALSE(index_->LoadRecord(4));
}

TEST_F(IndexTest, ResavingARecordKeepsItsTextChunks) {
  Add(1, KIND_REGULAR, "Sun", FLAG_ENABLED);
  RecordPtr record = index_->LoadRecord(1);
  // Keeps the slot's chunk index to show that saving again rewrites that chunk instead of adding
  // one.
  const std::int32_t text = record->name.index;
  cPakFile::SetString(record->name, "Sunrise");
  index_->SaveRecord(*record);
  EXPECT_EQ(record->name.index, text);
  EXPECT_EQ(index_->LoadRecord(1)->name.str(), "Sunrise");
  // One name chunk in total, so no stray chunk is left from the first text.
  EXPECT_EQ(pak_->Count(TAG_PSTR), 1u);
}

struct UpgradeCase {
  std::uint32_t size;
  std::uint32_t recordVersion;
  std::uint32_t expectedLatest;
};

class IndexUpgradeTest : public IndexTest, public ::testing::WithParamInterface<UpgradeCase> {};

// Writes only the first `size` bytes of a raw record and loads it back. Versions 0 and 0x03000000
// reset the latest version to the installed 4; the current version keeps 8.
TEST_P(IndexUpgradeTest, OlderRecordsAreBroughtToTheCurrentFormat) {
  PakIndexRecord stored{};
  stored.id = 5;
  stored.installedVersion = 4;
  stored.latestVersion = 8;
  stored.totalClicks = 6;
  stored.recordVersion = GetParam().recordVersion;
  stored.name = stored.extraText = stored.url = stored.fileName = PAK_NO_TEXT;
  pak_->Put(TAG_INDX, 5, GetParam().size, &stored);
  RecordPtr record = index_->LoadRecord(5);
  ASSERT_TRUE(record);
  EXPECT_EQ(Copy(record->data.recordVersion), INDEX_RECORD_VERSION);
  EXPECT_EQ(Copy(record->data.latestVersion), GetParam().expectedLatest);
  EXPECT_EQ(Copy(record->data.installedVersion), 4u);
  // A 120-byte record ends inside the counters: the rest reads as zero.
  EXPECT_EQ(Copy(record->data.totalClicks), GetParam().size < 153 ? 0u : 6u);
}

INSTANTIATE_TEST_SUITE_P(Records, IndexUpgradeTest,
                         ::testing::Values(UpgradeCase{120, 0, 4}, UpgradeCase{153, 0, 4},
                                           UpgradeCase{153, 0x03000000, 4},
                                           UpgradeCase{153, INDEX_RECORD_VERSION, 8}));

// Names match without regard to case. KIND_ANY returns record 1, the first of the two matches, and
// an empty name finds nothing, even though record 3 has an empty name.
TEST_F(IndexTest, FindRecordMatchesKindAndNameWithoutCase) {
  Add(1, KIND_REGULAR, "Menu Bar", FLAG_ENABLED);
  Add(2, KIND_APPLICATION, "Menu Bar", FLAG_ENABLED);
  Add(3, KIND_APPLICATION, "", FLAG_ENABLED);
  struct Case {
    std::uint8_t kind;
    const char* name;
    std::int32_t found;  // 0: none
  } cases[] = {
      {KIND_APPLICATION, "menu bar", 2}, {KIND_REGULAR, "MENU BAR", 1},
      {KIND_ANY, "menu bar", 1},         {KIND_INTERLEAVED, "Menu Bar", 0},
      {KIND_APPLICATION, "", 0},         {KIND_ANY, "Search Settings", 0},
  };
  for (const Case& c : cases) {
    RecordPtr record = index_->FindRecord(c.kind, c.name);
    EXPECT_EQ(record ? static_cast<std::int32_t>(record->data.id) : 0, c.found)
        << int(c.kind) << " " << c.name;
  }
}

// Rows 2 to 9 each differ from row 1 in the one filter noted in their comments.
TEST_F(IndexTest, ListAndCountApplyEveryFilter) {
  const std::uint64_t past = FromParts(2001, 1, 1, 0, 0, 0, 0);
  struct Row {
    std::int32_t id;
    std::uint8_t kind;
    std::uint32_t edition, channel, flags;
    std::uint64_t endTime;
    std::uint32_t maxImpressions, totalImpressions, maxClicks, totalClicks;
  } rows[] = {
      {1, KIND_REGULAR, 1, 1, FLAG_ENABLED | FLAG_INSTALLED, 0, 0, 0, 0, 0},
      {2, KIND_REGULAR, 2, 1, FLAG_ENABLED, 0, 0, 0, 0, 0},                 // other edition
      {3, KIND_REGULAR, 1, 2, FLAG_ENABLED, 0, 0, 0, 0, 0},                 // other channel
      {4, KIND_INTERLEAVED, 1, 1, FLAG_ENABLED, 0, 0, 0, 0, 0},             // other kind
      {5, KIND_REGULAR, 1, 1, 0, 0, 0, 0, 0, 0},                            // no flags
      {6, KIND_REGULAR, 1, 1, FLAG_ENABLED | FLAG_DELETED, 0, 0, 0, 0, 0},  // deleted
      {7, KIND_REGULAR, 1, 1, FLAG_ENABLED, past, 0, 0, 0, 0},              // expired
      {8, KIND_REGULAR, 1, 1, FLAG_ENABLED, 0, 5, 5, 0, 0},                 // impressions used
      {9, KIND_REGULAR, 1, 1, FLAG_ENABLED, 0, 5, 4, 3, 3},                 // clicks used
  };
  for (const Row& s : rows) {
    RecordPtr record = index_->NewRecord(s.id);
    PakIndexRecord& r = record->data;
    r.kind = s.kind;
    r.editionMask = s.edition;
    r.channelMask = s.channel;
    r.flags = s.flags;
    // 0 keeps the 2999 end that NewRecord sets.
    if (s.endTime) r.endTime = s.endTime;
    r.maxImpressions = s.maxImpressions;
    r.totalImpressions = s.totalImpressions;
    r.maxClicks = s.maxClicks;
    r.totalClicks = s.totalClicks;
    index_->SaveRecord(*record);
  }
  const std::uint32_t all = 0xFFFFFFFF;
  struct Query {
    std::uint32_t edition, channel;
    int kind;
    std::uint32_t required, excluded;
    bool ignoreEnd, ignoreImpressions, ignoreClicks;
    RecordList expected;
  } queries[] = {
      {1, 1, KIND_REGULAR, all, FLAG_DELETED, false, false, false, {1}},
      {1, 1, KIND_REGULAR, all, FLAG_DELETED, true, true, true, {1, 7, 8, 9}},
      {1, 1, KIND_REGULAR, all, FLAG_DELETED, true, false, true, {1, 7, 9}},
      {1, 1, KIND_REGULAR, all, FLAG_DELETED, false, true, false, {1, 8}},
      {all, all, -1, all, 0, true, true, true, {1, 2, 3, 4, 6, 7, 8, 9}},
      {all, all, -1, FLAG_INSTALLED, 0, true, true, true, {1}},
      {2, all, -1, all, 0, false, false, false, {2}},
      {all, 2, -1, all, 0, false, false, false, {3}},
      {all, all, KIND_INTERLEAVED, all, 0, false, false, false, {4}},
  };
  // A record is listed when it has any bit of `required` and none of `excluded`, so record 5 with
  // no flags is never listed. Kind -1 matches every kind.
  for (const Query& q : queries) {
    EXPECT_EQ(index_->ListRecords(q.edition, q.channel, q.kind, q.required, q.excluded, q.ignoreEnd,
                                  q.ignoreImpressions, q.ignoreClicks),
              q.expected);
  }
  // 4 is records 1, 7, 8 and 9, so the count passes records the end and limit filters would drop.
  // 8 is every record but 5, and 7 leaves out the installed record 1 as well.
  EXPECT_EQ(index_->CountRecords(1, 1, KIND_REGULAR, all, FLAG_DELETED), 4u);
  EXPECT_EQ(index_->CountRecords(all, all, -1, all, 0), 8u);
  EXPECT_EQ(index_->CountRecords(all, all, -1, FLAG_ENABLED, FLAG_INSTALLED), 7u);
  // A record without flags is left out of lists but still loads.
  EXPECT_TRUE(index_->LoadRecord(5));
}

TEST_F(IndexTest, NewIndexStoresADefaultEditionTableAndOpsReadsIt) {
  // A new index has already stored a 9216-byte edition table under id 1.
  EXPECT_EQ(pak_->GetSize(TAG_EDIT, 1), 9216u);
  index_.reset();
  // Constructing with false over this pak stores an 84-byte operations record.
  cPakOps created(pak_.get(), false);
  EXPECT_EQ(pak_->GetSize(TAG_OPS, 1), 84u);
  EXPECT_EQ(created.EditionMask(), 1u);
  PakEdition& edition = created.GetEditions().Edition(0);
  edition.channels[2].interleaveCount = 3;
  edition.channels[2].interleaveInterval = 5;
  // Channel 2 of edition 0 gets new interleave settings; a cPakOps opened with true then reads
  // them back as the operations record's interleave entries for channel 2.
  created.GetEditions().Save();
  cPakOps loaded(pak_.get(), true);
  EXPECT_EQ(loaded.GetOps().interleaveCount[2], 3u);
  EXPECT_EQ(loaded.GetOps().interleaveInterval[2], 5u);
}

}  // namespace
