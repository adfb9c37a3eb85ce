// Show and click limits of index records.
#include <gtest/gtest.h>

#include <string>

#include "engine/vistle_index.h"
#include "engine_fixture.h"

namespace {

// Adds nothing: index_ and pak_ come from IndexFixture.
class LimitsTest : public IndexFixture {
 protected:
};

// A max of 0 means no limit. A limit refuses once stored plus this run reaches it: 9 + 1 = 10 is
// refused, but 8 + 1 = 9 still passes.
TEST_F(LimitsTest, LimitsCountThisRunOnTopOfTheStoredTotals) {
  struct Case {
    const char* what;
    std::uint32_t maxImpressions, totalImpressions, maxClicks, totalClicks, maxRun;
    int runImpressions, runClicks;
    bool allowed;
  } cases[] = {
      {"no limits", 0, 50, 0, 50, 0, 3, 3, true},
      {"impressions: 9 stored + 1 this run of 10", 10, 9, 0, 0, 0, 1, 0, false},
      {"impressions: 8 stored + 1 this run of 10", 10, 8, 0, 0, 0, 1, 0, true},
      {"clicks: 2 stored + 1 this run of 3", 0, 0, 3, 2, 0, 0, 1, false},
      {"clicks: 1 stored + 1 this run of 3", 0, 0, 3, 1, 0, 0, 1, true},
      {"run impressions: 2 of 2", 0, 0, 0, 0, 2, 2, 0, false},
      {"run impressions: 1 of 2, many stored", 0, 0, 0, 0, 2, 1, 0, true},
      {"totals near the top of the range do not wrap", 0xFFFFFFFF, 0xFFFFFFFE, 0, 0, 0, 2, 0,
       false},
  };
  std::int32_t id = 0;
  for (const Case& c : cases) {
    // Each case gets a new id, so run counts from earlier cases cannot carry over.
    RecordPtr record = index_->NewRecord(++id);
    PakIndexRecord& r = record->data;
    r.maxImpressions = c.maxImpressions;
    r.totalImpressions = c.totalImpressions;
    r.maxClicks = c.maxClicks;
    r.totalClicks = c.totalClicks;
    r.maxRunImpressions = c.maxRun;
    // CountImpression and CountClick raise only this run's counts; the stored totals are set on
    // the record fields directly.
    for (int i = 0; i < c.runImpressions; ++i) index_->CountImpression(*record);
    for (int i = 0; i < c.runClicks; ++i) index_->CountClick(*record);
    EXPECT_EQ(index_->CheckLimits(*record), c.allowed) << c.what;
  }
}

// Frequency 0 and 1 both pass every check; frequency n passes the first check and then every nth,
// so 3 gives y n n y n n y.
TEST_F(LimitsTest, FrequencyLetsEveryNthCheckPass) {
  struct Case {
    std::uint32_t frequency;
    std::string passes;  // one letter per check: y allowed, n not
  } cases[] = {{0, "yyyyyyy"}, {1, "yyyyyyy"}, {3, "ynnynny"}, {2, "ynynyny"}};
  std::int32_t id = 0;
  for (const Case& c : cases) {
    RecordPtr record = index_->NewRecord(++id);
    record->data.frequency = c.frequency;
    std::string seen;
    for (std::size_t i = 0; i < c.passes.size(); ++i)
      seen += index_->CheckLimits(*record) ? 'y' : 'n';
    EXPECT_EQ(seen, c.passes) << "frequency " << c.frequency;
  }
}

TEST_F(LimitsTest, ChecksStoppedByALimitDoNotMoveTheCountdown) {
  RecordPtr record = index_->NewRecord(1);
  record->data.frequency = 3;
  record->data.maxRunImpressions = 1;
  EXPECT_TRUE(index_->CheckLimits(*record));  // countdown now 3
  index_->CountImpression(*record);
  // The run limit refuses each of these checks, and the countdown stays at 3.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(index_->CheckLimits(*record));
  record->data.maxRunImpressions = 0;
  EXPECT_FALSE(index_->CheckLimits(*record));  // 2
  EXPECT_FALSE(index_->CheckLimits(*record));  // 1
  EXPECT_TRUE(index_->CheckLimits(*record));   // 0: passes again
}

// Run counts are added to both the report and the total fields: impressions 10 + 2 = 12 and 20 + 2
// = 22, clicks 0 + 1 = 1 and 1 + 1 = 2.
TEST_F(LimitsTest, DestroyingTheIndexFoldsTheRunCountsIntoTheRecordsOnce) {
  {
    RecordPtr record = index_->NewRecord(4);
    record->data.reportImpressions = 10;
    record->data.totalImpressions = 20;
    record->data.totalClicks = 1;
    cPakFile::SetString(record->name, "Counted");
    index_->SaveRecord(*record);
    index_->CountImpression(*record);
    index_->CountImpression(*record);
    index_->CountClick(*record);
    // Never passed to SaveRecord, so counting it must not create record 99 when the counts are
    // flushed.
    RecordPtr unsaved = std::make_unique<VistleRecord>();
    unsaved->data.id = 99;  // never stored: skipped
    index_->CountImpression(*unsaved);
  }
  index_->FlushCounters();
  // The reloaded values show that this second flush adds nothing on top of the explicit one.
  index_.reset();  // flushes again, with nothing left to add
  cVistleIndex reopened(pak_.get(), true);
  RecordPtr record = reopened.LoadRecord(4);
  ASSERT_TRUE(record);
  EXPECT_EQ(Copy(record->data.reportImpressions), 12u);
  EXPECT_EQ(Copy(record->data.totalImpressions), 22u);
  EXPECT_EQ(Copy(record->data.reportClicks), 1u);
  EXPECT_EQ(Copy(record->data.totalClicks), 2u);
  EXPECT_EQ(record->name.str(), "Counted");
  EXPECT_FALSE(reopened.LoadRecord(99));
}

}  // namespace
