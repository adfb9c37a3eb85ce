// Index records taken over from the server's sync file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/pak_sync.h"
#include "engine/vistle_index.h"
#include "engine_fixture.h"
#include "foundation/log.h"

namespace {

// Adds vistle.syn behind a cPakSync as the server's side; index_ from IndexFixture is the local
// side.
class ServerRecordTest : public IndexFixture {
 protected:
  void SetUp() override {
    IndexFixture::SetUp();
    sync_pak_ = NewPak("vistle.syn");
    sync_ = std::make_unique<cPakSync>(sync_pak_.get(), false);
  }
  void TearDown() override {
    sync_.reset();
    sync_pak_.reset();
    IndexFixture::TearDown();
  }

  // A server record with every field set to something recognisable.
  RecordPtr ServerRecord(std::int32_t id, std::uint32_t version, std::uint32_t flags) {
    RecordPtr server = sync_->NewRecord(id);
    PakIndexRecord& r = server->data;
    r.kind = KIND_INTERLEAVED;
    r.editionMask = 0x11;
    r.channelMask = 0x22;
    r.category = 33;
    r.installedVersion = version;
    r.latestVersion = 44;
    r.serverValue1 = 55;
    r.flags = flags;
    r.contentType = 66;
    r.playerType = 77;
    r.requiredVersion = 88;
    r.baseId = -1;
    r.duration = 99;
    r.maxImpressions = 101;
    r.maxRunImpressions = 102;
    r.frequency = 103;
    r.maxClicks = 104;
    r.startTime = 105;
    r.endTime = 106;
    r.reportImpressions = 107;
    r.reportClicks = 108;
    r.totalImpressions = 109;
    r.totalClicks = 110;
    r.serverValue2 = 111;
    r.serverValue3 = 112;
    r.reserved = 113;
    r.downloadResult = 114;
    cPakFile::SetString(server->name, "Server Name");
    cPakFile::SetString(server->extraText, "server extra");
    cPakFile::SetString(server->url, "http://127.0.0.1/server.pak");
    cPakFile::SetString(server->fileName, "server.pak");
    sync_->SaveRecord(*server);
    return server;
  }
  // A local record as the program keeps it, with its own counters and local-only fields.
  RecordPtr LocalRecord(std::int32_t id, std::uint32_t version, std::uint32_t flags) {
    RecordPtr local = index_->NewRecord(id);
    PakIndexRecord& r = local->data;
    r.category = 7;
    r.installedVersion = version;
    r.latestVersion = version;
    r.flags = flags;
    r.reportImpressions = 1;
    r.reportClicks = 2;
    r.totalImpressions = 3;
    r.totalClicks = 4;
    r.reserved = 5;
    r.downloadResult = 6;
    // Set so that the raw comparison with a reloaded record matches, since loading sets this
    // field.
    r.recordVersion = INDEX_RECORD_VERSION;  // as loaded from the data pak
    cPakFile::SetString(local->name, "Local Name");
    cPakFile::SetString(local->fileName, "local.pak");
    index_->SaveRecord(*local);
    return local;
  }

  std::unique_ptr<cPakFile> sync_pak_;
  std::unique_ptr<cPakSync> sync_;
};

// NewRecord gives an empty local record with the same id, which AddFromServer then fills.
TEST_F(ServerRecordTest, AddFromServerCopiesEverythingButTheCategory) {
  RecordPtr server = ServerRecord(12, 3, FLAG_ENABLED | FLAG_AVAILABLE);
  RecordPtr local = index_->NewRecord(12);
  ASSERT_TRUE(index_->AddFromServer(*local, *server));
  RecordPtr stored = index_->LoadRecord(12);
  ASSERT_TRUE(stored);
  PakIndexRecord expected = server->data;
  // The server's category 33 is not taken; the local record keeps 0.
  expected.category = 0;
  expected.recordVersion = INDEX_RECORD_VERSION;
  // Text slots point at this pak's own chunks.
  expected.name = stored->data.name;
  expected.extraText = stored->data.extraText;
  expected.url = stored->data.url;
  expected.fileName = stored->data.fileName;
  // The whole fixed-size record is compared byte by byte, so every copied field is checked,
  // including any not named in this test.
  EXPECT_EQ(std::memcmp(&stored->data, &expected, sizeof expected), 0);
  EXPECT_EQ(stored->name.str(), "Server Name");
  EXPECT_EQ(stored->extraText.str(), "server extra");
  EXPECT_EQ(stored->url.str(), "http://127.0.0.1/server.pak");
  EXPECT_EQ(stored->fileName.str(), "server.pak");
  // The four texts were copied into the data pak as four new PSTR chunks.
  EXPECT_EQ(pak_->Count(TAG_PSTR), 4u);
}

// One version scenario: the flags that should be stored, whether the record changes, and whether
// the counters end at 0.
struct UpdateCase {
  const char* what;
  std::uint32_t localVersion, serverVersion, localFlags, serverFlags;
  bool changed;
  std::uint32_t flags;  // stored afterwards
  bool countersReset;
};

class UpdateFromServerTest : public ServerRecordTest,
                             public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateFromServerTest, TakesNewerServerVersions) {
  const UpdateCase& c = GetParam();
  RecordPtr local = LocalRecord(21, c.localVersion, c.localFlags);
  RecordPtr server = ServerRecord(21, c.serverVersion, c.serverFlags);
  PakIndexRecord before = local->data;
  // Loading always sets the current record version, so the copy taken before the update is
  // adjusted to match.
  before.recordVersion = INDEX_RECORD_VERSION;  // as every loaded record
  EXPECT_EQ(index_->UpdateFromServer(*local, *server), c.changed) << c.what;
  RecordPtr stored = index_->LoadRecord(21);
  ASSERT_TRUE(stored);
  const PakIndexRecord& r = stored->data;
  EXPECT_EQ(Copy(r.flags), c.flags) << c.what;
  if (!c.changed) {
    // A record the update left alone reloads byte for byte as it was saved.
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << c.what;
    EXPECT_EQ(stored->name.str(), "Local Name");
    return;
  }
  // Taken from the server.
  EXPECT_EQ(Copy(r.kind), KIND_INTERLEAVED);
  EXPECT_EQ(Copy(r.editionMask), 0x11u);
  EXPECT_EQ(Copy(r.channelMask), 0x22u);
  EXPECT_EQ(Copy(r.serverValue1), 55u);
  EXPECT_EQ(Copy(r.contentType), 66u);
  EXPECT_EQ(Copy(r.playerType), 77u);
  EXPECT_EQ(Copy(r.requiredVersion), 88u);
  EXPECT_EQ(Copy(r.baseId), -1);
  EXPECT_EQ(Copy(r.duration), 99u);
  EXPECT_EQ(Copy(r.maxImpressions), 101u);
  EXPECT_EQ(Copy(r.maxRunImpressions), 102u);
  EXPECT_EQ(Copy(r.frequency), 103u);
  EXPECT_EQ(Copy(r.maxClicks), 104u);
  EXPECT_EQ(Copy(r.startTime), 105u);
  EXPECT_EQ(Copy(r.endTime), 106u);
  EXPECT_EQ(Copy(r.serverValue2), 111u);
  EXPECT_EQ(Copy(r.serverValue3), 112u);
  EXPECT_EQ(Copy(r.latestVersion), c.serverVersion);
  EXPECT_EQ(stored->name.str(), "Server Name");
  EXPECT_EQ(stored->fileName.str(), "server.pak");
  // Kept from the local record.
  EXPECT_EQ(Copy(r.id), 21u);
  EXPECT_EQ(Copy(r.category), 7);
  EXPECT_EQ(Copy(r.installedVersion), c.localVersion);
  EXPECT_EQ(Copy(r.reserved), 5u);
  EXPECT_EQ(Copy(r.downloadResult), 6u);
  // Holds the reloaded counters in the order LocalRecord set them to 1 to 4, so index i is
  // expected as i + 1 unless the counters are reset.
  const std::uint32_t counters[] = {r.reportImpressions, r.reportClicks, r.totalImpressions,
                                    r.totalClicks};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(counters[i], c.countersReset ? 0u : std::uint32_t(i + 1)) << c.what;
  }
}

// Only a newer server version changes the record. ENABLED is taken from the local record, never
// from the server. INSTALLED and SCHEDULED are dropped, the server's other flags are stored, and
// RESET_COUNTERS zeroes the counters but is not stored.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateFromServerTest,
    ::testing::Values(UpdateCase{"same version", 5, 5, FLAG_ENABLED | FLAG_INSTALLED,
                                 FLAG_AVAILABLE, false, FLAG_ENABLED | FLAG_INSTALLED, false},
                      UpdateCase{"older version", 5, 4, FLAG_INSTALLED, FLAG_AVAILABLE, false,
                                 FLAG_INSTALLED, false},
                      UpdateCase{"newer: enabled stays local, installed is cleared", 5, 6,
                                 FLAG_ENABLED | FLAG_INSTALLED | FLAG_SCHEDULED, FLAG_AVAILABLE,
                                 true, FLAG_ENABLED | FLAG_AVAILABLE, false},
                      UpdateCase{"newer: the server cannot enable", 5, 6, FLAG_INSTALLED,
                                 FLAG_ENABLED | FLAG_AVAILABLE | FLAG_ONLINE_ONLY, true,
                                 FLAG_AVAILABLE | FLAG_ONLINE_ONLY, false},
                      UpdateCase{"newer with reset: counters zero, flag consumed", 5, 6,
                                 FLAG_ENABLED, FLAG_AVAILABLE | FLAG_RESET_COUNTERS, true,
                                 FLAG_ENABLED | FLAG_AVAILABLE, true},
                      UpdateCase{"reset with the same version does nothing", 5, 5, FLAG_ENABLED,
                                 FLAG_RESET_COUNTERS, false, FLAG_ENABLED, false}));

// A missing file gives an empty string, so the log searches below then fail instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ServerRecordTest, FileNamesThatAreNotBareNamesAreRefused) {
  // Sends the program log to program.log; UseDefaultLogFile at the end switches it back.
  ScopedLogFile log(Path("program.log"));
  // The list holds parent steps, absolute paths, subfolders, backslashes and the empty name; all
  // of them are refused.
  for (const char* bad : {"../escape.pak", "/etc/passwd", "sub/dir.pak", "..", "back\\slash", ""}) {
    // Ids 30 and 31 are reused on every pass: NewRecord and LocalRecord overwrite the earlier
    // pass's records.
    RecordPtr server = ServerRecord(30, 9, FLAG_ENABLED);
    cPakFile::SetString(server->fileName, bad);
    RecordPtr fresh = index_->NewRecord(30);
    EXPECT_FALSE(index_->AddFromServer(*fresh, *server)) << bad;
    // NewRecord stores a record, yet id 30 is gone after the refusal, so a refused add leaves
    // nothing behind.
    EXPECT_FALSE(index_->LoadRecord(30)) << bad;

    RecordPtr local = LocalRecord(31, 1, FLAG_ENABLED | FLAG_INSTALLED);
    EXPECT_FALSE(index_->UpdateFromServer(*local, *server)) << bad;
    RecordPtr stored = index_->LoadRecord(31);
    // A refused update keeps the local file name and installed version.
    EXPECT_EQ(stored->fileName.str(), "local.pak");
    EXPECT_EQ(Copy(stored->data.installedVersion), 1u);
    EXPECT_NE(ReadFile(Path("program.log")).find(std::string("Refused index: Server Name")),
              std::string::npos);
  }
  UseDefaultLogFile(true);
}

TEST_F(ServerRecordTest, FileNamesOfTheProgramsOwnFilesAreRefused) {
  // The refused names are derived from these paths: the ops file itself, its .lastgood and .tmp
  // variants, the sync file and the download log.
  settings_->opsFile = ContentPath("index.pak");
  settings_->logFile = ContentPath("download.log");
  for (const char* own : {"index.pak", "index.pak.lastgood", "vistle.syn", "download.log",
                          "index.pak.tmp.4242.0"}) {
    RecordPtr server = ServerRecord(30, 9, FLAG_ENABLED);
    cPakFile::SetString(server->fileName, own);
    RecordPtr fresh = index_->NewRecord(30);
    EXPECT_FALSE(index_->AddFromServer(*fresh, *server)) << own;
    EXPECT_FALSE(index_->LoadRecord(30)) << own;
    // Here the refusal line goes to the download log at settings_->logFile and quotes the file
    // name.
    EXPECT_NE(ReadFile(settings_->logFile).find("Refused index: Server Name (file name \"" +
                                                std::string(own)),
              std::string::npos)
        << own;
  }
}

TEST_F(ServerRecordTest, ARecordWithoutFileNameIsRefused) {
  RecordPtr server = ServerRecord(40, 2, FLAG_ENABLED);
  // A null string leaves the record with no file name, and that is refused just like a bad name.
  cPakFile::SetString(server->fileName, nullptr);
  RecordPtr local = index_->NewRecord(40);
  EXPECT_FALSE(index_->AddFromServer(*local, *server));
  EXPECT_FALSE(index_->LoadRecord(40));
}

}  // namespace
