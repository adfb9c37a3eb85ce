// Sync-file application, download scheduling and the removal rules.
#include <gtest/gtest.h>

#include "engine/vistle_manager.h"
#include "fakes/fake_clock.h"
#include "foundation/date_time.h"
#include "foundation/file_finder.h"
#include "engine/manager_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Flags a server-side record carries in the sync files built here.
constexpr std::uint32_t kServerFlags = FLAG_ENABLED | FLAG_AVAILABLE;

// Versioned writes into whichever pak it is given, the data pak or a sync file, so one helper
// builds both sides of a comparison.
class SyncTest : public ManagerFixture {
 protected:
  std::string SyncPath() { return Path("download/vistle.syn"); }
  void Versioned(std::int32_t id, const char* name, std::uint32_t version, const std::string& pak) {
    AddRecord(pak, {id, name, KIND_REGULAR, kServerFlags},
              [&](VistleRecord& r) { r.data.installedVersion = version; });
  }
};

// Record A matches on both sides, so nothing counts as changed. Only the start and finish lines
// are logged, and the sync file is deleted anyway.
TEST_F(SyncTest, AnIdenticalSyncFileChangesNothing) {
  Versioned(1, "A", 3, settings_->opsFile);
  NewSyncFile(SyncPath(), {});
  Versioned(1, "A", 3, SyncPath());
  cVistleManager manager(false);
  EXPECT_FALSE(manager.ApplySyncFile(SyncPath()));
  EXPECT_EQ(LogLines(), (Lines{"Applying sync file updates...", "Finished updates."}));
  EXPECT_FALSE(FileExists(SyncPath()));
}

// The sync file lacks Gone and Fetching, raises Kept to version 4 and adds New. The log shows
// removals first, then updates, then additions.
TEST_F(SyncTest, AddsUpdatesAndWithdrawsInOrder) {
  Versioned(1, "Kept", 3, settings_->opsFile);
  Versioned(2, "Gone", 1, settings_->opsFile);
  // Installed, with a newer version scheduled for download, when the server withdraws it.
  AddRecord({3, "Fetching", KIND_REGULAR, kServerFlags | FLAG_INSTALLED | FLAG_SCHEDULED},
            [](VistleRecord& r) {
              r.data.installedVersion = 1;
              r.data.latestVersion = 2;
            });
  NewSyncFile(SyncPath(), {});
  Versioned(1, "Kept", 4, SyncPath());
  Versioned(5, "New", 1, SyncPath());
  WriteFile(ContentPath("New.pak"), 10);
  cVistleManager manager(false);
  EXPECT_TRUE(manager.ApplySyncFile(SyncPath()));
  // The first line is written by the file check at open, before ApplySyncFile runs.
  EXPECT_EQ(LogLines(), (Lines{"Fetching: file found, enabling. ", "Applying sync file updates...",
                               "Removed index: Gone", "Removed index: Fetching",
                               "Updated index: Kept", "Added index: New", "Finished updates."}));
  // Withdrawn records end with only FLAG_ENABLED and FLAG_DELETED. Fetching loses FLAG_AVAILABLE,
  // FLAG_INSTALLED and FLAG_SCHEDULED together.
  for (const std::int32_t withdrawn : {2, 3}) {
    EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(withdrawn)->data.flags),
              FLAG_ENABLED | FLAG_DELETED)
        << withdrawn;
  }
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(1)->data.latestVersion), 4u);
  // New.pak was written beforehand, so the added record comes in installed.
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(5)->data.flags), kServerFlags | FLAG_INSTALLED);
}

// Gone stays in the index, marked deleted. A second identical sync file removes it again, so each
// run returns true and logs the same three lines.
TEST_F(SyncTest, TheWithdrawalPassReportsAChangeEveryTime) {
  Versioned(1, "Kept", 3, settings_->opsFile);
  Versioned(2, "Gone", 1, settings_->opsFile);
  cVistleManager manager(false);
  for (int run = 0; run < 2; ++run) {
    NewSyncFile(SyncPath(), {});
    Versioned(1, "Kept", 3, SyncPath());
    EXPECT_TRUE(manager.ApplySyncFile(SyncPath())) << run;
  }
  const Lines once{"Applying sync file updates...", "Removed index: Gone", "Finished updates."};
  Lines twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(LogLines(), twice);
}

// Ten bytes is not a valid pak. The failure line starts with a fixed prefix and ends with the sync
// file's path, and the file is still deleted.
TEST_F(SyncTest, ABrokenSyncFileIsLoggedAndDeleted) {
  WriteFile(SyncPath(), 10);
  cVistleManager manager(false);
  EXPECT_FALSE(manager.ApplySyncFile(SyncPath()));
  const Lines lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("Apply sync file failed: ", 0), 0u);
  // The tail that begins one character before the path must be a space followed by the path.
  EXPECT_EQ(lines[1].substr(lines[1].size() - SyncPath().size() - 1), " " + SyncPath());
  EXPECT_FALSE(FileExists(SyncPath()));
}

// A file name climbing out with .. is refused, so record 1 is never added and nothing counts as
// changed.
TEST_F(SyncTest, ARefusedFileNameSkipsTheRecord) {
  NewSyncFile(SyncPath(), {});
  AddRecord(SyncPath(), {1, "Sneaky", KIND_REGULAR, kServerFlags, 1, 1, "../escape.pak"});
  cVistleManager manager(false);
  EXPECT_FALSE(manager.ApplySyncFile(SyncPath()));
  EXPECT_EQ(manager.GetIndex()->LoadRecord(1), nullptr);
}

TEST_F(SyncTest, AtMostFourInterleavedModulesAreScheduled) {
  for (std::int32_t id = 1; id <= 6; ++id) {
    // The fifth was scheduled before; the sixth was not.
    const std::uint32_t flags = id == 5 ? FLAG_AVAILABLE | FLAG_SCHEDULED : FLAG_AVAILABLE;
    AddRecord({id, ("I" + std::to_string(id)).c_str(), KIND_INTERLEAVED, flags});
  }
  cVistleManager manager(false);
  // Ids 1 to 4 get marked, 5 keeps its earlier mark, and 6 stays unmarked.
  manager.ScheduleInterleaved(4);
  for (std::int32_t id = 1; id <= 6; ++id) {
    const bool scheduled = manager.GetIndex()->LoadRecord(id)->data.flags & FLAG_SCHEDULED;
    EXPECT_EQ(scheduled, id <= 5) << id;
  }
}

// New, not installed, and Newer, with latestVersion 2, are marked. Current and Withdrawn have
// their marks cleared, Withdrawn lacking FLAG_AVAILABLE. Late has ended, and Auxiliary is another
// kind.
TEST_F(SyncTest, SchedulingMarksWhatCanBeFetched) {
  const FakeClock clock;
  const std::uint64_t past = clock.Value() - 1;
  AddRecord({1, "New", KIND_REGULAR, FLAG_AVAILABLE});
  AddRecord({2, "Current", KIND_REGULAR, FLAG_AVAILABLE | FLAG_INSTALLED | FLAG_SCHEDULED});
  AddRecord({3, "Newer", KIND_REGULAR, FLAG_AVAILABLE | FLAG_INSTALLED},
            [](VistleRecord& r) { r.data.latestVersion = 2; });
  AddRecord({4, "Withdrawn", KIND_REGULAR, FLAG_ENABLED | FLAG_SCHEDULED});
  AddRecord({5, "Late", KIND_REGULAR, FLAG_AVAILABLE},
            [&](VistleRecord& r) { r.data.endTime = past; });
  AddRecord({6, "Auxiliary", KIND_AUXILIARY, FLAG_AVAILABLE});
  cVistleManager manager(false);
  manager.ScheduleDownloads(KIND_REGULAR);
  const bool expected[] = {true, false, true, false, false, false};
  for (std::int32_t id = 1; id <= 6; ++id) {
    const bool scheduled = manager.GetIndex()->LoadRecord(id)->data.flags & FLAG_SCHEDULED;
    EXPECT_EQ(scheduled, expected[id - 1]) << id;
  }
}

// Opening runs the removal pass. Each record meets one reason, logged in this order, and the pak
// of each removed installed record is deleted.
TEST_F(SyncTest, RemovalReasonsInOrder) {
  const FakeClock clock;
  const std::uint64_t now = clock.Value();
  const auto expired = [&](VistleRecord& r) { r.data.endTime = now - 1; };
  // Also expired, but the edition reason is the one logged, as Expired's spent impressions
  // likewise lose to expiry.
  AddRecord({1, "Edition", KIND_REGULAR, FLAG_INSTALLED, 1, 0x02}, expired);
  AddRecord({2, "Deleted", KIND_REGULAR, FLAG_SCHEDULED | FLAG_DELETED}, expired);
  AddRecord({3, "Expired", KIND_REGULAR, FLAG_INSTALLED}, [&](VistleRecord& r) {
    expired(r);
    r.data.maxImpressions = 1;
    r.data.totalImpressions = 1;
  });
  // Clicks are spent too, but the impressions reason is logged.
  AddRecord({4, "Seen", KIND_REGULAR, FLAG_INSTALLED}, [](VistleRecord& r) {
    r.data.maxImpressions = 2;
    r.data.totalImpressions = 2;
    r.data.maxClicks = 1;
    r.data.totalClicks = 1;
  });
  AddRecord({5, "Clicked", KIND_REGULAR, FLAG_INSTALLED}, [](VistleRecord& r) {
    r.data.maxClicks = 1;
    r.data.totalClicks = 3;
  });
  // An empty name is logged as <Id=6>.
  AddRecord({6, "", KIND_REGULAR, FLAG_INSTALLED | FLAG_DELETED, 1, 1, "six.pak"});
  AddRecord({7, "NotYet", KIND_REGULAR, FLAG_INSTALLED},
            [&](VistleRecord& r) { r.data.startTime = now + kTicksPerDay; });
  AddRecord({8, "Untouched", KIND_REGULAR, FLAG_ENABLED | FLAG_DELETED}, expired);
  WriteFile(ContentPath("Untouched.pak"), 1);
  cVistleManager manager(false);
  EXPECT_EQ(LogLines(), (Lines{"Removing Edition. Vistle is not assigned to this edition.",
                               "Removing Deleted. Vistle has been deleted.",
                               "Removing Expired. Vistle is expired.",
                               "Removing Seen. Vistle has no more impressions.",
                               "Removing Clicked. Vistle has no more clicks.",
                               "Removing <Id=6>. Vistle has been deleted."}));
  for (const char* gone : {"Edition.pak", "Expired.pak", "six.pak"}) {
    EXPECT_FALSE(FileExists(ContentPath(gone))) << gone;
  }
  // A start time still ahead is no reason to remove NotYet. Untouched is deleted and expired but
  // not installed, so its file stays and no line names it.
  EXPECT_TRUE(FileExists(ContentPath("NotYet.pak")));
  EXPECT_TRUE(FileExists(ContentPath("Untouched.pak")));
  // Removal clears FLAG_SCHEDULED from Deleted and leaves FLAG_DELETED.
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(2)->data.flags), FLAG_DELETED);
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(7)->data.flags), FLAG_INSTALLED);
}

// With syncMethod 0, opening applies vistle.syn from the content folder, deletes it and stamps
// lastSync, then schedules what has no pak. Fetch and Interleaved get marked, while Present, whose
// pak exists, is installed.
TEST_F(SyncTest, ALocalSyncFileIsAppliedScheduledAndStampedAtOpen) {
  settings_->syncMethod = 0;
  NewSyncFile(ContentPath("vistle.syn"), {});
  Versioned(1, "Fetch", 1, ContentPath("vistle.syn"));
  Versioned(2, "Present", 1, ContentPath("vistle.syn"));
  AddRecord(ContentPath("vistle.syn"), {3, "Interleaved", KIND_INTERLEAVED, kServerFlags});
  WriteFile(ContentPath("Present.pak"), 1);
  const FakeClock clock;
  cVistleManager manager(false);
  EXPECT_FALSE(FileExists(ContentPath("vistle.syn")));
  EXPECT_TRUE(manager.WasChanged());
  EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastSync), clock.Value());
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(1)->data.flags), kServerFlags | FLAG_SCHEDULED);
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(2)->data.flags), kServerFlags | FLAG_INSTALLED);
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(3)->data.flags), kServerFlags | FLAG_SCHEDULED);
}

}  // namespace
