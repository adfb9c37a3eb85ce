// The update cycle against a server on 127.0.0.1: the sync file, the statistics and the module
// downloads, with the window's part played by a loop that hands each posted result back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/vistle_manager_app.h"
#include "fakes/fake_notify.h"
#include "fakes/fake_system_query.h"
#include "foundation/date_time.h"
#include "engine/manager_fixture.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace {

// The flags every record offered in these tests starts with; the tests read FLAG_SCHEDULED and
// FLAG_INSTALLED separately to see what the cycle did to each record.
constexpr std::uint32_t kOffered = FLAG_ENABLED | FLAG_AVAILABLE;

// Each test runs a local server with three routes: the sync file, read from server.syn in the temp
// folder on each request; a stats endpoint that records request targets; and m1.pak to m3.pak. The
// ops file's edition 0 is pointed at these routes. A manager started with StartUpdate posts its
// results to window_, and RunCycle or AdvancePhases hand them back in order.
class UpdateCycleTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // The file is read on every request, so a test can build or rebuild server.syn at any point
    // before the manager asks for it.
    server_.server.Get("/vistle.syn", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(ReadWholeFile(Path("server.syn")), "application/octet-stream");
    });
    // The server calls this from its own threads; lock_ guards the vector during the push.
    server_.server.Post("/stats", [this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard guard(lock_);
      statsTargets_.push_back(req.target);
    });
    // The group captures "m" plus one digit, and Serve uses that capture as the key into bodies_.
    server_.server.Get(R"(/(m\d)\.pak)", [this](const httplib::Request& req,
                                                httplib::Response& res) { Serve(req, res); });
    // Sends the manager's first sync, and its statistics, to this server.
    SetAddresses(settings_->opsFile, server_.Address("/vistle.syn"));
    // Bodies are built once per test; a test can replace or erase one before starting the server
    // to make that module fail.
    for (const char* name : {"m1", "m2", "m3"}) bodies_[name] = ModulePak(name);
  }
  // The bytes of a module pak, as a server sends them.
  std::string ModulePak(const std::string& name) {
    // Writes a real pak with one DATA tag of 1000 bytes, each equal to the name's last character
    // ('1' for "m1"). It reads the file back and deletes it, so every module gets a valid body
    // that differs from the others.
    const std::string path = Path(name + ".source.pak");
    {
      // The inner scope closes the pak before the file is read, so all its bytes are on disk.
      cPakFile pak(path, false, 0, PAK_COMPRESSION_NONE, PAK_READ_WRITE);
      pak.PutBytes(MakeTag("DATA"), 1, std::vector<std::uint8_t>(1000, name.back()));
    }
    std::string bytes = ReadWholeFile(path);
    std::filesystem::remove(path);
    return bytes;
  }

  // The server's sync file offers these modules, each at /<name>.pak of the server.
  void OfferModules(const std::vector<std::string>& names, std::uint32_t latestVersion = 1) {
    std::vector<TestRecord> records;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Ids are assigned from 1 in the order given, so {"m1","m2","m3"} become records 1 to 3; the
      // tests load records by these ids.
      records.push_back(
          {static_cast<std::int32_t>(i + 1), names[i].c_str(), KIND_REGULAR, kOffered});
    }
    // Starts from an empty sync file, then writes this server's sync and stats addresses into its
    // edition 0, as the ops file has.
    NewSyncFile(Path("server.syn"), {});
    SetAddresses(Path("server.syn"), server_.Address("/vistle.syn"));
    for (const TestRecord& r : records) {
      AddRecord(Path("server.syn"), r, [&](VistleRecord& record) {
        // The installed version is always 1; the caller picks the latest version, as the not-a-pak
        // test does by passing 2.
        record.data.installedVersion = 1;
        record.data.latestVersion = latestVersion;
        cPakFile::SetString(record.url,
                            server_.Address("/" + std::string(r.name) + ".pak").c_str());
      });
    }
  }
  void SetAddresses(const std::string& pak, const std::string& syncAddress) {
    cPakFile file(pak, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakEditions editions(&file, true);
    // Edition 0 gets the given sync address and always this server's /stats address; Save writes
    // both back to the file.
    cPakFile::SetString(editions.EditionText(0, cPakEditions::TEXT_SYNC_URL), syncAddress.c_str());
    cPakFile::SetString(editions.EditionText(0, cPakEditions::TEXT_STATS_URL),
                        server_.Address("/stats").c_str());
    editions.Save();
  }

  // Serves a module's bytes; `held_` sends half and waits, `cut_` drops the connection half-way.
  void Serve(const httplib::Request& req, httplib::Response& res) {
    // The captured module name, for example "m2" for a request to /m2.pak.
    const std::string name = req.matches[1];
    // Names without a body get 404, which is how a test makes a module missing by erasing it from
    // bodies_.
    if (!bodies_.contains(name)) {
      res.status = 404;
      return;
    }
    // A copy, so the provider lambda below keeps its own body for the whole response.
    const std::string body = bodies_.at(name);
    const bool hold = name == held_, cut = name == cut_;
    res.set_content_provider(
        body.size(), "application/octet-stream",
        [this, body, hold, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset > 0 && hold) server_.Hold();
          // For a 1000-byte body that is held or cut, the call at offset 0 writes only bytes 0 to
          // 499. A held body's next call comes at offset 500, waits in Hold until Release, then
          // writes the last 500 bytes.
          const std::size_t size = offset == 0 && (hold || cut) ? body.size() / 2 : body.size();
          sink.write(body.data() + offset, size - offset);
          // Returns false only on the cut module's first call, which makes httplib drop the
          // connection after half the body has gone out under a 200 status.
          return !(cut && offset == 0);
        });
  }

  // Plays the window: hands each posted result to OnTransferDone until the cycle ends, and
  // returns the results with the error text each failure showed.
  std::vector<std::pair<std::int32_t, std::string>> RunCycle(cVistleManager& manager) {
    // Each result is 0 for success or an error code. The error text is read before the result is
    // handed on, so it belongs to the transfer that posted it. OnTransferDone returning false
    // means the cycle is over; the loop also stops when Take gives nothing more.
    std::vector<std::pair<std::int32_t, std::string>> results;
    while (auto posted = window_.Take()) {
      EXPECT_EQ(posted->first, platform::kNotifyTransferDone);
      const auto result = static_cast<std::int32_t>(posted->second);
      results.emplace_back(result, result == 0 ? "" : manager.GetTransferError());
      if (!manager.OnTransferDone(result)) break;
    }
    EXPECT_FALSE(manager.HasTransfer());
    return results;
  }
  // Plays the window for the cycle's first `phases` transfers, each of which must be followed
  // by another.
  void AdvancePhases(cVistleManager& manager, int phases) {
    // An ASSERT failure here only returns from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    for (int phase = 0; phase < phases; ++phase) {
      auto posted = window_.Take();
      ASSERT_TRUE(posted) << "phase " << phase;
      ASSERT_TRUE(manager.OnTransferDone(static_cast<std::int32_t>(posted->second)));
    }
  }
  bool HasLine(const std::string& text) {
    // Matches a whole log line exactly, not a part of one.
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  std::string DownloadPath(const std::string& name) const {
    // Downloads arrive here before being installed at their content path; several tests check that
    // no copy is left behind.
    return (folder_ / "download" / name).string();
  }

  TestServer server_;
  FakeNotifyTarget window_;
  std::map<std::string, std::string> bodies_;
  // Empty by default, and a served name always starts with "m", so no module is held or cut unless
  // a test names one.
  std::string held_, cut_;
  // Guards statsTargets_, which the server's handler threads write to.
  std::mutex lock_;
  std::vector<std::string> statsTargets_;
};

using Results = std::vector<std::pair<std::int32_t, std::string>>;

// Mode 0 only syncs, so one result comes back. The new record m1 is added as scheduled, lastSync
// is no earlier than the time taken before the cycle, and the downloaded sync file is removed. No
// statistics are posted because no record has counts.
TEST_F(UpdateCycleTest, TheSyncFileIsDownloadedAndApplied) {
  OfferModules({"m1"});
  server_.Start();
  const std::uint64_t before = Now().Value();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 0);
  EXPECT_TRUE(manager.HasTransfer());
  // A single transfer is measured out of 100; the progress test shows 100 per download, for
  // example 300 for three modules.
  EXPECT_EQ(manager.GetProgressMax(), 100u);

  EXPECT_EQ(RunCycle(manager), (Results{{0, ""}}));  // mode 0: no downloads follow

  RecordPtr added = manager.GetIndex()->LoadRecord(1);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->name.str(), "m1");
  EXPECT_TRUE(added->data.flags & FLAG_SCHEDULED);
  EXPECT_TRUE(manager.WasChanged());
  EXPECT_GE(Copy(manager.GetIndex()->GetOps().Record().lastSync), before);
  EXPECT_FALSE(std::filesystem::exists(DownloadPath("vistle.syn")));
  EXPECT_TRUE(HasLine("Download success: Vistle list"));
  EXPECT_TRUE(HasLine("Added index: m1"));
  EXPECT_TRUE(statsTargets_.empty());  // no counts: nothing to report
}

// Two results come back: the sync and the statistics post. The play time of 5400 seconds appears
// as S3, the run count of 3 as S5, and the record's 12 impressions and 1 click appear under its
// name. After the post, the record's impression count is reset to 0 and lastStats is set.
TEST_F(UpdateCycleTest, StatisticsArePostedToTheEditionsAddress) {
  AddRecord({1, "Aries Daily", KIND_REGULAR, kOffered}, [](VistleRecord& r) {
    r.data.reportImpressions = 12;
    r.data.reportClicks = 1;
  });
  // The sync file keeps the record as it is.
  NewSyncFile(Path("server.syn"), {{1, "Aries Daily", KIND_REGULAR, kOffered}});
  SetAddresses(Path("server.syn"), server_.Address("/vistle.syn"));
  FakeSystemQuery system;
  // Play time is stored in ticks; 5400 seconds' worth shows up as S3=5400 in the query.
  settings_->playTime = 5400 * kTicksPerSecond;
  settings_->runCount = 3;
  server_.Start();
  cVistleManager_App manager(false);
  manager.StartUpdate(&window_, 0);

  EXPECT_EQ(RunCycle(manager), (Results{{0, ""}, {0, ""}}));

  ASSERT_EQ(statsTargets_.size(), 1u);
  EXPECT_EQ(statsTargets_[0],
            "/stats?EditionId=0&S3=5400&S5=3&S6=1&S7=0&S8=Example%20Display%20Adapter&S9=7"
            "&S1A1=Aries%20Daily&S1C1=12&S2A1=Aries%20Daily&S2C1=1&S1=1&S2=1");
  EXPECT_EQ(Copy(manager.GetIndex()->LoadRecord(1)->data.reportImpressions), 0u);
  EXPECT_NE(Copy(manager.GetIndex()->GetOps().Record().lastStats), 0u);
  EXPECT_TRUE(HasLine("Upload success: Statistics"));
}

// Mode 1 runs the sync followed by one download per scheduled module, giving four results. Each
// module ends up installed with the served bytes, no download copy is left, and its scheduled flag
// is cleared.
TEST_F(UpdateCycleTest, ScheduledModulesAreDownloadedAndInstalled) {
  OfferModules({"m1", "m2", "m3"});
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);

  EXPECT_EQ(RunCycle(manager), (Results{{0, ""}, {0, ""}, {0, ""}, {0, ""}}));

  for (int id = 1; id <= 3; ++id) {
    RecordPtr r = manager.GetIndex()->LoadRecord(id);
    const std::string name = r->name.str();
    EXPECT_EQ(ReadWholeFile(ContentPath(name + ".pak")), bodies_[name]);
    EXPECT_FALSE(std::filesystem::exists(DownloadPath(name + ".pak")));
    EXPECT_EQ(r->data.flags & (FLAG_SCHEDULED | FLAG_INSTALLED), FLAG_INSTALLED);
    EXPECT_EQ(Copy(r->data.installedVersion), 1u);
    EXPECT_EQ(Copy(r->data.downloadResult), 0u);
    EXPECT_TRUE(HasLine("Download success: " + name));
  }
  EXPECT_TRUE(manager.WasChanged());
}

// Mode 0 downloads nothing, mode 1 downloads both the regular and the interleaved module, and mode
// 2 downloads only the interleaved one.
TEST_F(UpdateCycleTest, TheDownloadModeChoosesWhatFollowsTheSync) {
  struct Case {
    std::uint8_t mode;
    bool regular, interleaved;
  };
  server_.Start();
  for (Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The sync file is rebuilt for each case and the installed files are removed at the end of
    // each case, so one case never sees another's downloads.
    NewSyncFile(Path("server.syn"), {});
    SetAddresses(Path("server.syn"), server_.Address("/vistle.syn"));
    for (auto [id, name, kind] : {std::tuple{1, "m1", KIND_REGULAR}, {2, "m2", KIND_INTERLEAVED}}) {
      AddRecord(Path("server.syn"), {id, name, kind, kOffered}, [&](VistleRecord& r) {
        r.data.installedVersion = r.data.latestVersion = static_cast<std::uint32_t>(c.mode) + 1;
        cPakFile::SetString(r.url, server_.Address("/" + std::string(name) + ".pak").c_str());
      });
    }
    cVistleManager manager(false);
    manager.StartUpdate(&window_, c.mode);
    RunCycle(manager);
    EXPECT_EQ(std::filesystem::exists(ContentPath("m1.pak")), c.regular);
    EXPECT_EQ(std::filesystem::exists(ContentPath("m2.pak")), c.interleaved);
    std::filesystem::remove(ContentPath("m1.pak"));
    std::filesystem::remove(ContentPath("m2.pak"));
  }
}

// Once m2 gets 404, the cycle stops: m1 is already installed, m2 keeps 404 as its download result
// and stays scheduled, and m3 is never tried. The error text is the status line followed by the
// host.
TEST_F(UpdateCycleTest, ANotFoundModuleEndsTheCycleAndStaysScheduled) {
  OfferModules({"m1", "m2", "m3"});
  bodies_.erase("m2");
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);

  EXPECT_EQ(RunCycle(manager),
            (Results{{0, ""}, {0, ""}, {404, "HTTP/1.1 404 Not Found Host=127.0.0.1"}}));

  EXPECT_TRUE(manager.GetIndex()->LoadRecord(1)->data.flags & FLAG_INSTALLED);
  RecordPtr second = manager.GetIndex()->LoadRecord(2);
  EXPECT_EQ(Copy(second->data.downloadResult), 404u);
  EXPECT_EQ(second->data.flags & (FLAG_SCHEDULED | FLAG_INSTALLED), FLAG_SCHEDULED);
  RecordPtr third = manager.GetIndex()->LoadRecord(3);
  EXPECT_EQ(third->data.flags & (FLAG_SCHEDULED | FLAG_INSTALLED), FLAG_SCHEDULED);
  EXPECT_FALSE(std::filesystem::exists(ContentPath("m3.pak")));
  EXPECT_TRUE(HasLine("Download failed: m2. HTTP/1.1 404 Not Found Host=127.0.0.1"));
}

// A refused connection gives one result of -1. The sync is not applied, lastSync stays 0, and no
// statistics are posted.
TEST_F(UpdateCycleTest, ARefusedSyncEndsTheCycleWithoutApplyingAnything) {
  RefusingPort refusing;
  SetAddresses(settings_->opsFile, refusing.Address("/vistle.syn"));
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);

  const Results results = RunCycle(manager);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, -1);
  EXPECT_TRUE(results[0].second.ends_with(" Host=127.0.0.1")) << results[0].second;
  EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastSync), 0u);
  EXPECT_TRUE(statsTargets_.empty());
}

// The 200 status line had already been read when the body was cut, so the failure result and the
// stored download result are both 200. The partial file is removed and never installed, and the
// record stays scheduled.
TEST_F(UpdateCycleTest, AModuleCutOffMidBodyLeavesNoFile) {
  OfferModules({"m1"});
  cut_ = "m1";
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);

  const Results results = RunCycle(manager);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].first, 200);  // the last status line read
  EXPECT_FALSE(std::filesystem::exists(DownloadPath("m1.pak")));
  EXPECT_FALSE(std::filesystem::exists(ContentPath("m1.pak")));
  RecordPtr r = manager.GetIndex()->LoadRecord(1);
  EXPECT_EQ(Copy(r->data.downloadResult), 200u);
  EXPECT_EQ(r->data.flags & (FLAG_SCHEDULED | FLAG_INSTALLED), FLAG_SCHEDULED);
}

TEST_F(UpdateCycleTest, CancellingAStalledSyncChangesNothing) {
  // This route never answers, so the sync transfer stays open until it is cancelled.
  server_.server.Get("/silent.syn",
                     [this](const httplib::Request&, httplib::Response&) { server_.Hold(); });
  SetAddresses(settings_->opsFile, server_.Address("/silent.syn"));
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);
  // Waits until the sync transfer is under way, so the cancel lands on a running download.
  ASSERT_TRUE(WaitUntil([&] { return manager.GetTransferStatus() == "Vistle list"; }));

  manager.CancelTransfer();

  EXPECT_EQ(RunCycle(manager), (Results{{-1, "User cancelled the operation."}}));
  EXPECT_EQ(Copy(manager.GetIndex()->GetOps().Record().lastSync), 0u);
  EXPECT_TRUE(HasLine("Download failed: Vistle list. User cancelled the operation."));
}

// A non-empty folder sits where m1 would be installed. The install fails with EISDIR, the
// downloaded file is kept, and m1 stays scheduled. The cycle still goes on to m2, giving three
// results: the sync, m1 and m2.
TEST_F(UpdateCycleTest, AFailedInstallKeepsTheDownloadAndTheCycleGoesOn) {
  OfferModules({"m1", "m2"});
  // A folder in the way cannot be replaced by the module file.
  std::filesystem::create_directories(ContentPath("m1.pak") + "/busy");
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);

  EXPECT_EQ(RunCycle(manager).size(), 3u);

  RecordPtr first = manager.GetIndex()->LoadRecord(1);
  EXPECT_EQ(Copy(first->data.downloadResult), static_cast<std::uint32_t>(EISDIR));
  EXPECT_EQ(first->data.flags & (FLAG_SCHEDULED | FLAG_INSTALLED), FLAG_SCHEDULED);
  EXPECT_EQ(ReadWholeFile(DownloadPath("m1.pak")), bodies_["m1"]);
  EXPECT_TRUE(HasLine("m1: Is a directory " + ContentPath("m1.pak")));
  EXPECT_TRUE(manager.GetIndex()->LoadRecord(2)->data.flags & FLAG_INSTALLED);
}

// A body that is not a pak gives ERR_BAD_FORMAT as m1's result. The old content file is left
// untouched, the bad download is deleted, m1 stays scheduled, and m2 still installs. The log line
// quotes the ERR_CORRUPT text.
TEST_F(UpdateCycleTest, ADownloadThatIsNotAPakLeavesTheOldModuleInstalledAndScheduled) {
  OfferModules({"m1", "m2"}, 2);
  bodies_["m1"] = "<html>Sign in to the network</html>";  // a captive portal's answer
  WriteWholeFile(ContentPath("m1.pak"), "the working module");
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);

  RunCycle(manager);

  RecordPtr first = manager.GetIndex()->LoadRecord(1);
  EXPECT_EQ(Copy(first->data.downloadResult), ERR_BAD_FORMAT);
  EXPECT_EQ(first->data.flags & FLAG_SCHEDULED, FLAG_SCHEDULED);
  EXPECT_EQ(ReadWholeFile(ContentPath("m1.pak")), "the working module");
  EXPECT_TRUE(HasLine("m1: the download is not a module file (" + ErrorText(ERR_CORRUPT) + " " +
                      DownloadPath("m1.pak") + ")."));
  EXPECT_FALSE(std::filesystem::exists(DownloadPath("m1.pak")));
  EXPECT_TRUE(manager.GetIndex()->LoadRecord(2)->data.flags & FLAG_INSTALLED);
}

TEST_F(UpdateCycleTest, ProgressCountsFinishedDownloadsAndTheCurrentOnesBytes) {
  OfferModules({"m1", "m2", "m3"});
  held_ = "m2";
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);
  ASSERT_NO_FATAL_FAILURE(AdvancePhases(manager, 2));  // the sync file and m1
  // After the sync and m1 finish, m1 counts 100 and the held m2 has sent half its bytes, so
  // progress reaches 150 out of 300 for the three downloads.
  WaitUntil([&] { return manager.GetProgress() >= 150; });

  EXPECT_EQ(manager.GetProgress(), 150u);
  EXPECT_EQ(manager.GetProgressMax(), 300u);
  EXPECT_EQ(manager.GetTransferItem(), "m2");
  EXPECT_EQ(manager.GetTransferStatus(), "m2");

  server_.Release();
  EXPECT_EQ(RunCycle(manager), (Results{{0, ""}, {0, ""}}));
  EXPECT_EQ(manager.GetProgress(), 300u);  // no transfer left: only the finished downloads
}

// 60 MB in, the byte count times 100 no longer fits 32 bits; the progress must still be right.
TEST_F(UpdateCycleTest, ProgressOfALargeDownloadDoesNotOverflow) {
  // One megabyte per call; 120 calls fill the 120,000,000-byte body.
  constexpr std::size_t kSize = 120'000'000, kChunk = 1'000'000;
  server_.server.Get("/big.pak", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kSize, "application/octet-stream",
                             [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               // The call at offset 60,000,000 blocks here, so exactly half the
                               // body has arrived and progress settles at 50 out of 100.
                               if (offset >= kSize / 2) server_.Hold();
                               static const std::string chunk(kChunk, 'b');
                               sink.write(chunk.data(), chunk.size());
                               return true;
                             });
  });
  NewSyncFile(Path("server.syn"), {});
  SetAddresses(Path("server.syn"), server_.Address("/vistle.syn"));
  AddRecord(Path("server.syn"), {1, "big", KIND_REGULAR, kOffered}, [&](VistleRecord& r) {
    r.data.installedVersion = r.data.latestVersion = 1;
    cPakFile::SetString(r.url, server_.Address("/big.pak").c_str());
  });
  server_.Start();
  cVistleManager manager(false);
  manager.StartUpdate(&window_, 1);
  ASSERT_NO_FATAL_FAILURE(AdvancePhases(manager, 1));  // the sync file
  WaitUntil([&] { return manager.GetProgress() >= 50; });

  EXPECT_EQ(manager.GetProgress(), 50u);
  EXPECT_EQ(manager.GetProgressMax(), 100u);

  // Cancelling the held download ends the cycle with one more result and removes the partial file.
  manager.CancelTransfer();
  EXPECT_EQ(RunCycle(manager).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(DownloadPath("big.pak")));
}

TEST_F(UpdateCycleTest, ARefusedFileNameIsPassedOver) {
  OfferModules({"m1"});
  server_.Start();
  // A record that is already scheduled, with a file name that climbs out of the content folder. It
  // points at the working /m1.pak, so only the file name can stop it.
  AddRecord(
      {2, "evil", KIND_REGULAR, kOffered | FLAG_SCHEDULED, 1, 1, "../evil.pak"},
      [&](VistleRecord& r) { cPakFile::SetString(r.url, server_.Address("/m1.pak").c_str()); });
  cVistleManager manager(false);
  // StartDownloads refuses the name and starts no transfer. Nothing is written outside the folder,
  // and the refusal is logged.
  EXPECT_FALSE(manager.StartDownloads(&window_));  // mode 0 lists what is scheduled
  EXPECT_FALSE(manager.HasTransfer());
  EXPECT_FALSE(std::filesystem::exists(Path("evil.pak")));
  EXPECT_TRUE(HasLine("evil: refused file name \"../evil.pak\"."));
}

}  // namespace
