// Opening the manager: the data pak and its last good copy, the download log, the file check
// and the state queries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/vistle_manager.h"
#include "fakes/fake_clock.h"
#include "foundation/date_time.h"
#include "foundation/file_finder.h"
#include "engine/manager_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class ManagerOpenTest : public ManagerFixture {
 protected:
  void SetTimes(std::uint64_t lastSync, std::uint64_t lastStats) {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, true);
    ops.GetOps().Record().lastSync = lastSync;
    ops.GetOps().Record().lastStats = lastStats;
    ops.GetOps().Save();
  }
  // Overwrites the end of the data pak, where its directory and trailer live.
  void DamageDataPak() {
    // The size is read first so the seek lands 200 bytes before the end. The zeroed tail makes a
    // plain open of the pak fail.
    const auto size = std::filesystem::file_size(settings_->opsFile);
    std::fstream file(settings_->opsFile, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size - 200));
    file << std::string(200, '\0');
  }
};

// Each case writes a log of the given size, then opens and closes a manager. Exactly 2097152 bytes
// is kept, one byte more is deleted, and a 10-byte log stays.
TEST_F(ManagerOpenTest, TheDownloadLogIsDeletedBeyondTwoMebibytes) {
  struct Case {
    std::size_t size;
    bool kept;
  };
  for (const Case& c : {Case{2097152, true}, Case{2097153, false}, Case{10, true}}) {
    WriteFile(settings_->logFile, c.size);
    { cVistleManager manager(false); }
    EXPECT_EQ(FileExists(settings_->logFile), c.kept) << c.size;
  }
}

// GetVistleManager returns the live manager, and the destructor resets it to null once the block
// ends.
TEST_F(ManagerOpenTest, PublishesItselfWhileItLives) {
  {
    cVistleManager manager(false);
    EXPECT_EQ(GetVistleManager(), &manager);
    EXPECT_TRUE(manager.HasData());
    EXPECT_FALSE(manager.IsReadOnly());
  }
  EXPECT_EQ(GetVistleManager(), nullptr);
}

TEST_F(ManagerOpenTest, ADataPakWithoutOperationsRecordCannotBeOpened) {
  { cPakFile pak(settings_->opsFile, false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE); }
  // Construction throws, and the published pointer stays null, so a failed open leaves nothing
  // behind for GetVistleManager to return.
  EXPECT_THROW(cVistleManager(true), std::runtime_error);
  EXPECT_EQ(GetVistleManager(), nullptr);
}

// The first open and close leaves the .lastgood copy. After the live pak's tail is zeroed, the
// next open falls back to that copy, which still holds record 1.
TEST_F(ManagerOpenTest, ADamagedDataPakIsReplacedByItsLastGoodCopy) {
  AddRecord({1, "Kept"});
  { cVistleManager manager(false); }
  ASSERT_TRUE(FileExists(settings_->opsFile + ".lastgood"));
  DamageDataPak();
  cVistleManager manager(false);
  RecordPtr kept = manager.GetIndex()->LoadRecord(1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name.str(), "Kept");
}

TEST_F(ManagerOpenTest, AProcessKilledInsideABatchLosesOnlyThatBatch) {
  AddRecord({1, "Kept"});
  { cVistleManager manager(false); }
  // The child exits with _exit from inside the batch, so no destructor or batch end runs and the
  // pak is left half written.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Writes chunks over the directory and trailer, then dies before the batch ends.
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    pak.BeginBatch();
    for (int i = 0; i < 2000; ++i) pak.Put(TAG_PSTR, PAK_NEW_INDEX, 0, "lost in the crash");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Opening the raw pak throws, which shows the file really is broken before the manager opens it.
  EXPECT_THROW(cPakFile(settings_->opsFile, true), std::runtime_error);
  cVistleManager manager(false);
  ASSERT_TRUE(manager.GetIndex()->LoadRecord(1));
  // Two strings means none of the 2000 chunks from the killed batch survived the recovery.
  EXPECT_EQ(manager.GetIndex()->GetPak()->Count(TAG_PSTR), 2u);  // Kept's name and file name
}

// A .lastgood copy exists after the good close. Still, when the pak is removed, opening throws and
// no pak is recreated, so the fallback applies to a damaged file and not to a missing one.
TEST_F(ManagerOpenTest, AMissingDataPakIsNotReplaced) {
  { cVistleManager manager(false); }
  std::filesystem::remove(settings_->opsFile);
  EXPECT_THROW(cVistleManager(true), std::runtime_error);
  EXPECT_FALSE(FileExists(settings_->opsFile));
}

// Four records go through the file check run at open. The log order follows directory order, and
// the flags show what each outcome changes.
TEST_F(ManagerOpenTest, ModuleFilesAreCheckedAtOpen) {
  AddRecord({1, "Lost"});
  std::filesystem::remove(ContentPath("Lost.pak"));
  AddRecord({2, "Found", KIND_REGULAR, FLAG_ENABLED | FLAG_SCHEDULED});
  WriteFile(ContentPath("Found.pak"), 1);
  AddRecord({3, "Newer", KIND_REGULAR, FLAG_SCHEDULED},
            [](VistleRecord& r) { r.data.latestVersion = 2; });
  WriteFile(ContentPath("Newer.pak"), 1);
  // Without a file name: refused, and the line names the content folder joined to "".
  AddRecord({4, "Nameless", KIND_REGULAR, FLAG_ENABLED | FLAG_INSTALLED, 1, 1, ""});
  cVistleManager manager(false);
  EXPECT_EQ(LogLines(), (Lines{"Lost: file not found, disabling. " + ContentPath("Lost.pak"),
                               "Found: file found, enabling. ", "Newer: file found, enabling. ",
                               "Nameless: refused file name \"\".",
                               "Nameless: file not found, disabling. " + settings_->vistleDir}));
  // Lost and Nameless keep FLAG_ENABLED despite the "disabling" line: the failed check clears
  // FLAG_INSTALLED.
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(1)->data.flags), FLAG_ENABLED);
  // Found gains FLAG_INSTALLED and loses FLAG_SCHEDULED.
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(2)->data.flags), FLAG_ENABLED | FLAG_INSTALLED);
  // Newer, whose latestVersion was set to 2, gains FLAG_INSTALLED but keeps FLAG_SCHEDULED.
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(3)->data.flags), FLAG_SCHEDULED | FLAG_INSTALLED);
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(4)->data.flags), FLAG_ENABLED);
}

// Edition 33 is stored as it is in the operations record. The manager reads it as 33 & 31 = 1, so
// edition 1's mask bit 0x02, its interleave interval and its stats address all apply.
TEST_F(ManagerOpenTest, AnEditionNumberAbove31IsReadByItsLowFiveBits) {
  {
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, true);
    ops.GetOps().Record().edition = 33;  // edition 1
    ops.GetOps().Save();
  }
  ChangeEdition(1, [](PakEdition& e, cPakEditions& editions) {
    e.channels[0].interleaveInterval = 3;
    cPakFile::SetString(editions.EditionText(1, cPakEditions::TEXT_STATS_URL), "http://stats");
  });
  AddRecord({1, "a", KIND_REGULAR, FLAG_ENABLED | FLAG_INSTALLED, 0x01, 0x02, "a.vis"});
  cVistleManager manager(false);
  EXPECT_TRUE(FileExists(ContentPath("a.vis")));
  EXPECT_EQ(LogLines(), Lines{"a: file found, enabling. "});  // kept, not removed
  EXPECT_EQ(manager.GetIndex()->EditionMask(), 0x02u);
  EXPECT_EQ(manager.GetIndex()->GetOps().interleaveInterval[0], 3u);
  // The address carries the reduced edition number 1, not the stored 33.
  EXPECT_EQ(manager.StatsAddress(), "http://stats?EditionId=1&");
  // Record a's sixth field is 0x02, the edition mask this open reports, so the record is eligible
  // and chosen.
  RecordPtr chosen = manager.GetIndex()->ChooseNext(0);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->name.str(), "a");
}

// The cases' offsets show syncInterval 10 counted in minutes and statsInterval 2 in days. Each
// case rewrites both times and opens a fresh manager.
TEST_F(ManagerOpenTest, UpdatesAndStatisticsFallDueAfterTheirIntervals) {
  const FakeClock clock;
  const std::uint64_t now = clock.Value();
  const std::uint64_t minute = 60 * kTicksPerSecond;
  ChangeEdition(0, [](PakEdition& e, cPakEditions&) {
    e.syncInterval = 10;
    e.statsInterval = 2;
  });
  struct Case {
    std::uint64_t lastSync, lastStats;
    bool update, stats;
  };
  // The first case is inside both intervals. The last two pass them by one tick and by a whole
  // unit.
  const Case cases[] = {
      {now - 9 * minute, now - kTicksPerDay, false, false},
      // Due only once the time is strictly later than the last time + the interval.
      {now - 10 * minute, now - 2 * kTicksPerDay, false, false},
      {now - 10 * minute - 1, now - 2 * kTicksPerDay - 1, true, true},
      {now - 11 * minute, now - 3 * kTicksPerDay, true, true},
  };
  for (const Case& c : cases) {
    SetTimes(c.lastSync, c.lastStats);
    cVistleManager manager(false);
    // On failure, the streamed quotient prints the elapsed whole minutes, and the next line the
    // elapsed days.
    EXPECT_EQ(manager.IsUpdateDue(), c.update) << (now - c.lastSync) / minute;
    EXPECT_EQ(manager.IsStatsDue(), c.stats) << (now - c.lastStats) / kTicksPerDay;
  }
  // A pending download makes an update due at once, whatever channel bits its record has: the
  // download list takes every one of them.
  SetTimes(now, now);
  AddRecord({1, "Pending", KIND_REGULAR, FLAG_SCHEDULED});
  // SetTimes(now, now) rules out the interval, so only the pending download can make the update
  // due.
  for (const std::uint32_t channels : {0x01u, 0x100u}) {
    SCOPED_TRACE(channels);
    ChangeRecord(1, [&](VistleRecord& r) { r.data.channelMask = channels; });
    cVistleManager manager(false);
    EXPECT_TRUE(manager.IsUpdateDue());
  }
}

// Makes a file that even root cannot open for writing: immutable where the file system allows
// it, read-only otherwise. False when neither is possible.
bool SetUnwritable(const std::string& path, bool on) {
  // Without root, owner_read alone stops the owner writing. Turning it off sets owner_all rather
  // than the earlier mode.
  if (::geteuid() != 0) {
    std::filesystem::permissions(
        path, on ? std::filesystem::perms::owner_read : std::filesystem::perms::owner_all);
    return true;
  }
  // Root ignores permission bits, so the immutable inode flag is used instead. done stays false if
  // open or either ioctl fails, which tells the caller to skip.
  const int fd = ::open(path.c_str(), O_RDONLY);
  int flags = 0;
  bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // Only the immutable bit changes, and every other inode flag read by FS_IOC_GETFLAGS is written
  // back unchanged.
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  // The descriptor is closed whether or not the ioctls succeeded.
  if (fd >= 0) ::close(fd);
  return done;
}

// Record 1 would make an update due and record 2 would be corrected at open. With the pak
// unwritable, neither happens.
TEST_F(ManagerOpenTest, AReadOnlyDataPakStartsNoUpdate) {
  AddRecord({1, "Pending", KIND_REGULAR, FLAG_SCHEDULED});
  AddRecord({2, "Lost"});
  std::filesystem::remove(ContentPath("Lost.pak"));
  if (!SetUnwritable(settings_->opsFile, true)) GTEST_SKIP() << "cannot make a file unwritable";
  // The destructor clears the unwritable state however this scope is left, including through a
  // failed ASSERT or the throw check.
  struct Restore {
    std::string path;
    ~Restore() { SetUnwritable(path, false); }
  } restore{settings_->opsFile};
  // Opening for writing throws, while passing true opens read-only and succeeds.
  EXPECT_THROW(cVistleManager(false), std::runtime_error);
  {
    cVistleManager manager(true);
    EXPECT_TRUE(manager.IsReadOnly());
    EXPECT_FALSE(manager.IsUpdateDue());
    EXPECT_FALSE(manager.IsStatsDue());
    // The start-up corrections that would write are left out.
    EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(2)->data.flags), FLAG_ENABLED | FLAG_INSTALLED);
  }
  // Read-only mode writes no log line at all, not even the file check's "file not found" for Lost.
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
