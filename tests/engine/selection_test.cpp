// Which record a channel shows next: the regular rotation and the interleave rule.
#include <gtest/gtest.h>

#include "engine/vistle_manager.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_system_query.h"
#include "foundation/date_time.h"
#include "engine/manager_fixture.h"

namespace {

// A regular module needs both flags to be chosen, as the rotation cases show.
constexpr std::uint32_t kShowable = FLAG_ENABLED | FLAG_INSTALLED;

// Every helper opens its own manager, so state passes between calls only through the data pak.
// system_ supplies the online answer the choice reads.
class SelectionTest : public ManagerFixture {
 protected:
  // The names of the next `count` picks of channel 0, "-" for no pick.
  std::string Picks(int count) {
    // A fresh manager per call means each call starts from the rotation position the previous one
    // saved.
    cVistleManager manager(false);
    std::string picks;
    for (int i = 0; i < count; ++i) {
      RecordPtr r = manager.GetIndex()->ChooseNext(0);
      picks += (picks.empty() ? "" : " ") + (r ? r->name.str() : std::string("-"));
    }
    return picks;
  }
  // Stores the id channel 0's rotation last chose, so the next choice starts after it.
  void SetLastRegular(std::uint32_t id) {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, true);
    ops.GetOps().Record().lastRegular[0] = id;
    ops.GetOps().Save();
  }
  void SetInterleave(std::uint32_t interval, std::uint32_t count) {
    ChangeEdition(0, [&](PakEdition& e, cPakEditions&) {
      e.channels[0].interleaveInterval = interval;
      e.channels[0].interleaveCount = count;
    });
  }
  // The choice reads online at each pick, so flipping it between ChooseNext calls on the same
  // manager takes effect at once.
  FakeSystemQuery system_;
};

TEST_F(SelectionTest, RegularRotation) {
  struct Case {
    const char* what;
    std::uint32_t flagsOfB;
    std::uint32_t lastRegular;
    const char* expected;
  };
  // With lastRegular 2, the rotation resumes after B at C. With 99, no record matches and it
  // starts at A.
  const Case cases[] = {
      {"all eligible, in directory order", kShowable, 0, "A B C A B"},
      {"a disabled module is passed over", FLAG_INSTALLED, 0, "A C A C A"},
      {"a module not installed is passed over", FLAG_ENABLED, 0, "A C A C A"},
      {"the rotation goes on after the last chosen", kShowable, 2, "C A B C A"},
      {"a vanished last id starts at the first", kShowable, 99, "A B C A B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // TearDown then SetUp gives each case an empty data pak before the four records are added
    // again.
    TearDown();
    SetUp();
    AddRecord({1, "A"});
    AddRecord({2, "B", KIND_REGULAR, c.flagsOfB});
    AddRecord({3, "C"});
    // Its fifth field of 0x02 keeps Elsewhere out of channel 0's picks in every case.
    AddRecord({4, "Elsewhere", KIND_REGULAR, kShowable, 0x02});
    SetLastRegular(c.lastRegular);
    EXPECT_EQ(Picks(5), c.expected);
  }
}

// Each of the first six records fails a different rule: not yet started, already ended, category
// 5, impressions used up, edition mask 0x02, or auxiliary kind. Only Shown remains, so it is
// picked twice.
TEST_F(SelectionTest, EligibilityOfRegularModules) {
  const FakeClock clock;
  const std::uint64_t now = clock.Value();
  AddRecord({1, "Later"}, [&](VistleRecord& r) { r.data.startTime = now + kTicksPerDay; });
  AddRecord({2, "Expired"}, [&](VistleRecord& r) { r.data.endTime = now - kTicksPerDay; });
  AddRecord({3, "NoCategory"}, [](VistleRecord& r) { r.data.category = 5; });
  AddRecord({4, "Spent"}, [](VistleRecord& r) {
    r.data.maxImpressions = 3;
    r.data.totalImpressions = 3;
  });
  AddRecord({5, "OtherEdition", KIND_REGULAR, kShowable, 0x01, 0x02});
  AddRecord({6, "Auxiliary", KIND_AUXILIARY});
  AddRecord({7, "Shown"});
  EXPECT_EQ(Picks(2), "Shown Shown");
}

TEST_F(SelectionTest, AModuleThatExpiresWhileTheManagerIsOpenIsNoLongerChosen) {
  FakeClock clock;
  AddRecord({1, "Ending"}, [&](VistleRecord& r) { r.data.endTime = clock.Value() + 60; });
  AddRecord({2, "Lasting"});
  cVistleManager manager(false);
  EXPECT_EQ(manager.GetIndex()->ChooseNext(0)->name.str(), "Ending");
  clock.Advance(60);  // the last moment it may show
  // At endTime exactly, Ending is still eligible and the rotation just moves on to Lasting. One
  // tick later, only Lasting is left.
  EXPECT_EQ(manager.GetIndex()->ChooseNext(0)->name.str(), "Lasting");
  EXPECT_EQ(manager.GetIndex()->ChooseNext(0)->name.str(), "Ending");
  clock.Advance(1);
  EXPECT_EQ(manager.GetIndex()->ChooseNext(0)->name.str(), "Lasting");
  EXPECT_EQ(manager.GetIndex()->ChooseNext(0)->name.str(), "Lasting");
}

// Offline, Live is skipped on every turn. Online, the rotation resumes after Local, the last pick
// saved, and wraps to Live.
TEST_F(SelectionTest, OnlineOnlyModulesNeedTheInternet) {
  AddRecord({1, "Live", KIND_REGULAR, kShowable | FLAG_ONLINE_ONLY});
  AddRecord({2, "Local"});
  system_.online = false;
  EXPECT_EQ(Picks(3), "Local Local Local");
  system_.online = true;
  EXPECT_EQ(Picks(3), "Live Local Live");
}

// With frequency 2, Live passes every second check. Its countdown moves even on a turn where being
// offline then rejects it.
TEST_F(SelectionTest, OnlineOnlyModulesStillMoveTheirFrequencyCountdown) {
  AddRecord({1, "Live", KIND_REGULAR, kShowable | FLAG_ONLINE_ONLY},
            [](VistleRecord& r) { r.data.frequency = 2; });
  AddRecord({2, "Local"});
  cVistleManager manager(false);
  system_.online = false;
  RecordPtr first = manager.GetIndex()->ChooseNext(0);  // Live's first check passes, offline
  EXPECT_EQ(first->name.str(), "Local");
  system_.online = true;
  RecordPtr second = manager.GetIndex()->ChooseNext(0);  // its second check fails: Local again
  EXPECT_EQ(second->name.str(), "Local");
}

TEST_F(SelectionTest, InterleaveIntervalAndCount) {
  struct Case {
    std::uint32_t interval, count, interleavedFlags, interleavedFrequency;
    const char* expected;
  };
  const Case cases[] = {
      {3, 0, kShowable, 0, "R R I R R I R R I R"},
      {3, 2, kShowable, 0, "R R I R R I R R R R"},
      {1, 0, kShowable, 0, "I I I I I I I I I I"},
      {0, 0, kShowable, 0, "R R R R R R R R R R"},
      // Not eligible: every second turn resets the countdown and the rotation fills it.
      {2, 0, FLAG_ENABLED, 0, "R R R R R R R R R R"},
      // Eligible every second turn only: a turn without an eligible one still resets the
      // countdown, so the next turn asks again.
      {1, 0, kShowable, 2, "I R I R I R I R I R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.interval) + "/" + std::to_string(c.count) + "/" +
                 std::to_string(c.interleavedFrequency));
    TearDown();
    SetUp();
    AddRecord({1, "R"});
    AddRecord({2, "I", KIND_INTERLEAVED, c.interleavedFlags},
              [&](VistleRecord& r) { r.data.frequency = c.interleavedFrequency; });
    SetInterleave(c.interval, c.count);
    EXPECT_EQ(Picks(10), c.expected);
  }
}

// With interval 2, the interleaved turns alternate between I1 and I2. Each pick raises the chosen
// record's totalImpressions, which is saved by the time the manager closes.
TEST_F(SelectionTest, InterleavedPicksTakeTurnsAndAreCounted) {
  AddRecord({1, "R"});
  AddRecord({2, "I1", KIND_INTERLEAVED});
  AddRecord({3, "I2", KIND_INTERLEAVED});
  SetInterleave(2, 0);
  {
    cVistleManager manager(false);
    std::string picks;
    for (int i = 0; i < 6; ++i) picks += manager.GetIndex()->ChooseNext(0)->name.str() + " ";
    EXPECT_EQ(picks, "R I1 R I2 R I1 ");
    // lastInterleaved holds the id of the last interleaved pick, I1's id 2, and lastRegular holds
    // R's id 1.
    EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastInterleaved[0]), 2u);
    EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastRegular[0]), 1u);
  }
  // Of the six picks, R took three and I1 two, read back after the manager's block has closed it.
  EXPECT_EQ(Copy(LoadRecord(1)->data.totalImpressions), 3u);
  EXPECT_EQ(Copy(LoadRecord(2)->data.totalImpressions), 2u);
}

// The second open starts after B, the last pick saved by the first.
TEST_F(SelectionTest, TheRotationContinuesAtTheNextStart) {
  AddRecord({1, "A"});
  AddRecord({2, "B"});
  AddRecord({3, "C"});
  EXPECT_EQ(Picks(2), "A B");
  EXPECT_EQ(Picks(2), "C A");
}

}  // namespace
