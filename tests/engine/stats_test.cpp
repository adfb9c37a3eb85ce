// The usage statistics: the value encoding, the module pairs, the application's pairs and what
// an upload's result does to the figures.
#include <gtest/gtest.h>

#include "engine/stats_text.h"
#include "engine/vistle_manager_app.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_system_query.h"
#include "foundation/date_time.h"
#include "engine/manager_fixture.h"

namespace {

// Spaces, %, &, + and = become %XX, and an existing escape is escaped again. AppendStat joins
// name=value pairs with &, keeping an empty value as S2=.
TEST(StatsText, ValuesAreEncodedCharacterByCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"100% Fun & Games", "100%25%20Fun%20%26%20Games"},
      {"a b&c", "a%20b%26c"},
      {"x+y=z", "x%2By%3Dz"},
      {"%20", "%2520"},
      {"", ""},
  };
  for (const auto& [value, encoded] : cases) EXPECT_EQ(EncodeStatValue(value), encoded) << value;
  std::string text;
  AppendStat(text, "S1", "a b");
  AppendStat(text, "S2", "");
  EXPECT_EQ(text, "S1=a%20b&S2=");
}

class StatsTest : public ManagerFixture {
 protected:
  // Enabled regular record with the given edition mask. reportImpressions and reportClicks are the
  // counts the stats send.
  void AddCounted(std::int32_t id, const char* name, std::uint32_t impressions,
                  std::uint32_t clicks, std::uint32_t editionMask = 1) {
    AddRecord({id, name, KIND_REGULAR, FLAG_ENABLED, 1, editionMask}, [&](VistleRecord& r) {
      r.data.reportImpressions = impressions;
      r.data.reportClicks = clicks;
    });
  }
  FakeSystemQuery system_;
};

// Quiet has no counts and Other Edition is outside edition 0's mask, so both are left out. The
// rest are numbered 1, 2 in directory order, giving S1An/S1Cn for impressions and S2An/S2Cn for
// clicks, and S1 and S2 close with the count 2.
TEST_F(StatsTest, ModulesWithCountsArePairedInDirectoryOrder) {
  AddCounted(1, "100% Fun & Games", 12, 0);
  AddCounted(2, "Quiet", 0, 0);
  AddCounted(3, "Other Edition", 5, 5, 0x02);
  AddCounted(4, "Clicked", 0, 2);
  cVistleManager manager(false);
  manager.BuildStats();
  EXPECT_EQ(manager.StatsText(),
            "S1A1=100%25%20Fun%20%26%20Games&S1C1=12&S2A1=100%25%20Fun%20%26%20Games&S2C1=0"
            "&S1A2=Clicked&S1C2=0&S2A2=Clicked&S2C2=2&S1=2&S2=2");
}

// With no pairs the text is empty and no upload starts, so the call returns false.
TEST_F(StatsTest, NoCountsGiveNoPairs) {
  AddCounted(1, "Quiet", 0, 0);
  cVistleManager manager(false);
  manager.BuildStats();
  EXPECT_EQ(manager.StatsText(), "");
  EXPECT_FALSE(manager.StartStatsUpload(nullptr));
}

// A playTime of 5400 seconds plus extra ticks reports S3=5400, so the partial second is dropped.
// S5 is the run count, and S8 and S9 come from system_.
TEST_F(StatsTest, TheApplicationReportsRunTimeAndComputerFacts) {
  ChangeEdition(0, [](PakEdition&, cPakEditions& editions) {
    cPakFile::SetString(editions.EditionText(0, cPakEditions::TEXT_STATS_URL), "http://s/stats");
  });
  AddCounted(1, "Aries Daily", 12, 1);
  settings_->playTime = 5400 * kTicksPerSecond + 9'999'999;
  settings_->runCount = 3;
  cVistleManager_App manager(false);
  manager.BuildStats();
  EXPECT_EQ(manager.StatsAddress(),
            "http://s/stats?EditionId=0&S3=5400&S5=3&S6=1&S7=0&S8=Example%20Display%20Adapter"
            "&S9=7&S1A1=Aries%20Daily&S1C1=12&S2A1=Aries%20Daily&S2C1=1&S1=1&S2=1");
  // playTime has been taken into the report and reads zero until an upload result decides its
  // fate.
  EXPECT_EQ(settings_->playTime, 0u);
}

// An empty adapter name drops S8 entirely. With no module pairs, the text ends at S9.
TEST_F(StatsTest, AnUnreadableAdapterNameIsLeftOut) {
  system_.adapter = "";
  system_.version = "None";
  cVistleManager_App manager(false);
  manager.BuildStats();
  EXPECT_EQ(manager.StatsText(), "S3=0&S5=0&S6=1&S7=0&S9=None");
}

TEST_F(StatsTest, AFailedUploadGivesTheTimeBackAndKeepsTheCounts) {
  AddCounted(1, "Aries Daily", 12, 1);
  settings_->playTime = 7 * kTicksPerSecond;
  settings_->runCount = 2;
  cVistleManager_App manager(false);
  manager.BuildStats();
  // Result 404 is a failure: playTime and runCount get their values back, the report counts stay,
  // and lastStats is not stamped.
  manager.OnStatsUploaded(404);
  EXPECT_EQ(settings_->playTime, 7 * kTicksPerSecond);
  EXPECT_EQ(settings_->runCount, 2);
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(1)->data.reportImpressions), 12u);
  EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastStats), 0u);
}

TEST_F(StatsTest, ASuccessfulUploadStartsTheFiguresAfresh) {
  AddCounted(1, "Aries Daily", 12, 1);
  AddCounted(2, "Elsewhere", 3, 0, 0x02);
  settings_->playTime = 7 * kTicksPerSecond;
  settings_->runCount = 2;
  const FakeClock clock;
  cVistleManager_App manager(false);
  manager.BuildStats();
  // Result 0 is success. The application figures and edition 0's report counts reset, and
  // lastStats takes the clock, while Elsewhere, outside the edition, keeps its 3.
  manager.OnStatsUploaded(0);
  EXPECT_EQ(settings_->playTime, 0u);
  EXPECT_EQ(settings_->runCount, 0);
  RecordPtr reported = manager.GetIndex()->LoadRecord(1);
  EXPECT_EQ(reported->data.reportImpressions + reported->data.reportClicks, 0u);
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(2)->data.reportImpressions), 3u);
  EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastStats), clock.Value());
}

TEST_F(StatsTest, AReportDuringARunRestartsItsMeasurement) {
  settings_->playTime = 60 * kTicksPerSecond;
  cVistleManager_App manager(false);
  // The timer starts a run. BuildStats folds the stored 60 seconds in, and after success
  // AddPlayTime adds only the time since the report.
  manager.StartPlayTimer();
  manager.BuildStats();
  // rfind at position 0 checks that the text begins with S3=60&.
  EXPECT_EQ(manager.StatsText().rfind("S3=60&", 0), 0u);
  manager.OnStatsUploaded(0);
  manager.AddPlayTime();
  EXPECT_LT(settings_->playTime, kTicksPerSecond);  // only the time since the report
}

}  // namespace
