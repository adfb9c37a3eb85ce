// Data paks and sync files that paktool builds from manifests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/pak_ops.h"
#include "engine/pak_sync.h"
#include "foundation/date_time.h"
#include "paktool/commands.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A field of a packed record as a value: gtest takes its arguments by reference.
template <typename T>
T Copy(T value) {
  return value;
}

// Run writes the manifest text to manifest.json, runs paktool with the command, output and
// manifest path, and keeps only the error stream.
class IndexManifestTest : public ::testing::Test {
 protected:

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // Runs paktool COMMAND OUT MANIFEST with `manifest` as the manifest's text.
  int Run(const char* command, const std::string& manifest, const std::string& out) {
    // The temporary stream is closed at the end of this statement, before paktool reads the file.
    std::ofstream(Path("manifest.json")) << manifest;
    std::ostringstream printed;
    // Clearing the stream lets each check see only the messages of its own run.
    errors_.str("");
    return paktool::RunPaktool({command, out, Path("manifest.json")}, printed, errors_);
  }

  TempFolder temp_;
  const fs::path folder_{temp_.path()};
  std::ostringstream errors_;
};

// The manifest sets every field: names and dates for the first record, bare numbers for kind and
// flags in the second.
const char* kDataManifest = R"({
  "ops": {"edition": 2, "lastSync": "2026-03-04 05:06:07", "lastStats": 1234},
  "editions": [
    {"edition": 2, "text": "Second", "syncUrl": "http://127.0.0.1:1/vistle.syn",
     "statsUrl": "http://127.0.0.1:1/stats", "syncInterval": 60, "statsInterval": 7,
     "channels": [{"channel": 3, "enabled": true, "rect": [-1, 0, 400, 300], "unused": 9,
                   "interleaveInterval": 4, "interleaveCount": 2}]}
  ],
  "categories": [{"id": 5, "first": "Stars", "second": "s"}, {"id": 2, "first": "Moons"}],
  "records": [
    {"id": 8, "kind": "application", "name": "Menu Bar", "extraText": "x", "url": "http://u",
     "fileName": "menu.pak", "editionMask": 4, "channelMask": 8, "category": 5,
     "installedVersion": 3, "latestVersion": 4, "flags": ["enabled", "installed", "onlineOnly"],
     "serverValue1": 11, "contentType": 12, "playerType": 100, "requiredVersion": 6,
     "baseId": -1, "duration": 30000, "maxImpressions": 50, "maxRunImpressions": 5,
     "frequency": 3, "maxClicks": 7, "startTime": "2020-01-02", "endTime": 99999999999,
     "reportImpressions": 1, "reportClicks": 2, "totalImpressions": 3, "totalClicks": 4,
     "serverValue2": 13, "serverValue3": 14, "reserved": 15, "downloadResult": 16},
    {"id": 3, "kind": 1, "flags": 6, "editionMask": 1, "channelMask": 1}
  ]
})";

TEST_F(IndexManifestTest, DataManifestSetsEveryFieldOfTheDataPak) {
  ASSERT_EQ(Run("data", kDataManifest, Path("data.pak")), 0) << errors_.str();
  cPakFile pak(Path("data.pak"), true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
  cPakOps ops(&pak, true);
  const PakOpsRecord& record = ops.GetOps().Record();
  EXPECT_EQ(Copy(record.edition), 2u);
  EXPECT_EQ(Copy(record.lastSync), FromParts(2026, 3, 4, 5, 6, 7, 0));
  EXPECT_EQ(Copy(record.lastStats), 1234u);
  // Edition 2 gives the mask 1 << 2 = 4.
  EXPECT_EQ(ops.EditionMask(), 4u);
  EXPECT_EQ(ops.GetOps().interleaveCount[3], 2u);
  EXPECT_EQ(ops.GetOps().interleaveInterval[3], 4u);

  const PakEdition& edition = ops.GetEditions().Edition(2);
  EXPECT_EQ(ops.GetEditions().EditionText(2, cPakEditions::TEXT_FIRST).str(), "Second");
  EXPECT_EQ(ops.GetEditions().EditionText(2, cPakEditions::TEXT_SYNC_URL).str(),
            "http://127.0.0.1:1/vistle.syn");
  EXPECT_EQ(ops.GetEditions().EditionText(2, cPakEditions::TEXT_STATS_URL).str(),
            "http://127.0.0.1:1/stats");
  EXPECT_EQ(Copy(edition.syncInterval), 60u);
  EXPECT_EQ(Copy(edition.statsInterval), 7u);
  const PakChannelEntry& channel = edition.channels[3];
  EXPECT_EQ(Copy(channel.enabled), 1u);
  EXPECT_EQ(Copy(channel.rect.left), -1);
  EXPECT_EQ(Copy(channel.rect.bottom), 300);
  EXPECT_EQ(Copy(channel.unused), 9u);
  // Editions and channels not named keep the new-table values.
  EXPECT_EQ(Copy(edition.channels[0].rect.right), 800);
  EXPECT_EQ(ops.GetEditions().Edition(0).syncInterval, 1440u);

  // Categories come back in manifest order, 5 then 2, not by ascending id.
  EXPECT_EQ(ops.NextCategory(-1), 5);
  EXPECT_EQ(ops.NextCategory(5), 2);
  EXPECT_EQ(ops.LoadCategory(5)->second.str(), "s");
  // Category 2 gives no "second", so that text has no value.
  EXPECT_FALSE(ops.LoadCategory(2)->second.text.has_value());

  // "menu bar" finds the record named "Menu Bar", so the name match ignores case.
  RecordPtr menu = ops.FindRecord(KIND_APPLICATION, "menu bar");
  ASSERT_TRUE(menu);
  const PakIndexRecord& r = menu->data;
  EXPECT_EQ(Copy(r.id), 8u);
  EXPECT_EQ(menu->extraText.str(), "x");
  EXPECT_EQ(menu->url.str(), "http://u");
  EXPECT_EQ(menu->fileName.str(), "menu.pak");
  EXPECT_EQ(Copy(r.editionMask), 4u);
  EXPECT_EQ(Copy(r.channelMask), 8u);
  EXPECT_EQ(Copy(r.category), 5u);
  EXPECT_EQ(Copy(r.installedVersion), 3u);
  EXPECT_EQ(Copy(r.latestVersion), 4u);
  EXPECT_EQ(Copy(r.flags), FLAG_ENABLED | FLAG_INSTALLED | FLAG_ONLINE_ONLY);
  // The two arrays are compared by position, so their orders must stay the same.
  const std::uint32_t numbers[] = {
      r.serverValue1,   r.contentType,       r.playerType,  r.requiredVersion, r.duration,
      r.maxImpressions, r.maxRunImpressions, r.frequency,   r.maxClicks,       r.reportImpressions,
      r.reportClicks,   r.totalImpressions,  r.totalClicks, r.serverValue2,    r.serverValue3,
      r.reserved,       r.downloadResult};
  const std::uint32_t expected[] = {11, 12, 100, 6, 30000, 50, 5, 3, 7, 1, 2, 3, 4, 13, 14, 15, 16};
  for (std::size_t i = 0; i < std::size(numbers); ++i) EXPECT_EQ(numbers[i], expected[i]) << i;
  EXPECT_EQ(Copy(r.baseId), -1);
  // A date-only string gives midnight of that day.
  EXPECT_EQ(Copy(r.startTime), FromParts(2020, 1, 2, 0, 0, 0, 0));
  // 99999999999 is beyond 32 bits and is kept as given.
  EXPECT_EQ(Copy(r.endTime), 99999999999u);

  // Numbers work where names do: kind 1 reads as KIND_INTERLEAVED, flags 6 as FLAG_AVAILABLE |
  // FLAG_SCHEDULED, and a missing endTime defaults to 2999-12-31.
  RecordPtr other = ops.LoadRecord(3);
  ASSERT_TRUE(other);
  EXPECT_EQ(Copy(other->data.kind), KIND_INTERLEAVED);
  EXPECT_EQ(Copy(other->data.flags), FLAG_AVAILABLE | FLAG_SCHEDULED);
  EXPECT_EQ(Copy(other->data.endTime), FromParts(2999, 12, 31, 0, 0, 0, 0));
  // With every filter open, both records come back in manifest order, 8 then 3.
  EXPECT_EQ(ops.ListRecords(0xFFFFFFFF, 0xFFFFFFFF, -1, 0xFFFFFFFF, 0, true, true, true),
            (RecordList{8, 3}));
}

// The sync command writes a 32-byte SYNC record and no OPS record, along with editions, categories
// and records.
TEST_F(IndexManifestTest, SyncManifestBuildsASyncFile) {
  const char* manifest = R"({
    "editions": [{"edition": 0, "syncUrl": "http://127.0.0.1/vistle.syn", "syncInterval": 30}],
    "categories": [{"id": 1, "first": "One"}],
    "records": [{"id": 4, "name": "Served", "installedVersion": 2, "flags": ["available"]}]
  })";
  ASSERT_EQ(Run("sync", manifest, Path("vistle.syn")), 0) << errors_.str();
  cPakFile pak(Path("vistle.syn"), true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
  cPakSync sync(&pak, true);
  EXPECT_EQ(pak.GetSize(TAG_SYNC, 1), 32u);
  EXPECT_EQ(pak.GetSize(TAG_OPS, 1), 0u);
  EXPECT_EQ(sync.GetEditions().Edition(0).syncInterval, 30u);
  EXPECT_EQ(sync.LoadCategory(1)->first.str(), "One");
  EXPECT_EQ(sync.LoadRecord(4)->name.str(), "Served");
}

// Each bad manifest makes paktool return 1, with a message naming the JSON path of the bad entry,
// and the existing output file is left untouched.
TEST_F(IndexManifestTest, MistakesNameTheEntryAndLeaveTheOutputAlone) {
  struct Case {
    const char* command;
    const char* manifest;
    const char* message;
  } cases[] = {
      {"data", R"({"records": [{"id": 1}, {"id": 2, "flag": 1}]})",
       "records[1].flag: unknown field"},
      {"data", R"({"records": [{"id": 1, "flags": ["enable"]}]})",
       "records[0].flags: has no flag \"enable\""},
      {"data", R"({"records": [{"id": 1, "kind": "main"}]})", "records[0].kind: has no value"},
      {"data", R"({"records": [{"id": -1}]})", "records[0].id: must be"},
      {"data", R"({"records": [{"name": "x"}]})", "records[0].id: is needed"},
      {"data", R"({"records": [{"id": 1, "endTime": "2020-13-01"}]})",
       "records[0].endTime: is not a time"},
      {"data", R"({"records": [{"id": 1, "duration": 4294967296}]})",
       "records[0].duration: must be"},
      {"data", R"({"editions": [{"edition": 32}]})", "editions[0].edition: must be"},
      {"data", R"({"editions": [{"edition": 0, "channels": [{"channel": 0, "rect": [1, 2]}]}]})",
       "editions[0].channels[0].rect: must be"},
      {"data", R"({"categories": [{"id": 1, "first": 5}]})", "categories[0].first: must be"},
      {"data", R"({"record": []})", "record: unknown field"},
      {"sync", R"({"ops": {"edition": 1}})", "ops: unknown field"},
      {"data", R"({"records": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Each case starts with the output holding the word "previous".
    std::ofstream(Path("out.pak")) << "previous";
    EXPECT_EQ(Run(c.command, c.manifest, Path("out.pak")), 1) << c.manifest;
    EXPECT_NE(errors_.str().find(c.message), std::string::npos)
        << c.manifest << " gave " << errors_.str();
    std::ifstream in(Path("out.pak"));
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "previous");
    // Only manifest.json and out.pak may remain in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
        << "a temporary file was left behind";
  }
}

}  // namespace
