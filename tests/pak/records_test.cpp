// Typed records of paks: content modules, editions, operations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "pak/pak_editions.h"
#include "pak/pak_ops_record.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"
#include "pak_test_util.h"

namespace {

// Each test gets a fresh temporary folder, and Path() names the one pak used in it.
class RecordsTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("module.pak"); }
  TempFolder dir_;
};

// The module is written in one scope and read back from a reopened pak, and each check runs for
// both lazy and preloaded reading.
TEST_F(RecordsTest, ModuleKeysAndVariablesRoundTrip) {
  {
    cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
    cPakVistle module(&pak, false);
    module.AddVariable("vs_colour", "blue");
    module.AddKey(2, 0x70, "gedit notes.txt");
    module.AddKey(1, 0x41, "first");
    module.AddKey(2, 0x41, "second");
    module.HeaderText().text = "Daily";
    module.Save();
  }
  // Reopens the existing pak with the remaining constructor arguments left at their defaults.
  cPakFile pak(Path(), true);
  for (bool preload : {false, true}) {
    cPakVistle module(&pak, true, preload);
    EXPECT_EQ(module.HeaderText().str(), "Daily");
    EXPECT_EQ(module.Header().value, 1u);
    EXPECT_EQ(module.VariableCount(), 1);
    EXPECT_EQ(module.KeyCount(), 3);
    EXPECT_EQ(module.FileCount(), 0);
    PakVariable variable = module.LoadVariable(0);
    EXPECT_EQ(variable.name.str(), "vs_colour");
    EXPECT_EQ(variable.value.str(), "blue");
    int position = -1;
    // Keys keep insertion order: slot 0 is 0x70, slot 1 is kind 1 with 0x41 and slot 2 is kind 2
    // with 0x41, so the first match at slot 1 wins.
    auto key = module.FindKey(0x41, &position);
    ASSERT_TRUE(key);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(key->command.str(), "first");
    EXPECT_EQ(key->record.kind, 1);
    EXPECT_FALSE(module.FindKey(0x42));
    EXPECT_EQ(module.GetKey(0).command.str(), "gedit notes.txt");
  }
}

// A preloaded module holds its keys in memory, so deleting the TAG_KEY chunks afterwards does not
// affect it, while a module built without preload finds none.
TEST_F(RecordsTest, PreloadReadsEveryKeyAtConstruction) {
  {
    cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
    cPakVistle module(&pak, false);
    // Stores three keys with codes 0x30, 0x31 and 0x32, which become TAG_KEY indexes 1 to 3.
    for (int i = 0; i < 3; ++i) module.AddKey(2, 0x30 + i, "cmd" + std::to_string(i));
  }
  cPakFile pak(Path(), true, 0, 2, PAK_READ_WRITE);
  cPakVistle module(&pak, true, true);
  for (int i = 1; i <= 3; ++i) pak.Delete(TAG_KEY, i);  // gone from the pak, kept in the table
  EXPECT_EQ(module.GetKey(2).command.str(), "cmd2");
  cPakVistle unloaded(&pak, true, false);
  EXPECT_EQ(unloaded.KeyCount(), 0);
}

// The stored file is written out under its own name in the given folder, and the extracted copy
// goes away when the object is destroyed.
TEST_F(RecordsTest, FileExtractsIntoFolderAndIsDeletedWithItsObject) {
  std::vector<std::uint8_t> bytes(3000, 'm');
  {
    cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
    cPakVistleFile file(&pak, false, PAK_NEW_INDEX);
    EXPECT_EQ(file.Index(), 1);
    file.Store("movie.html", bytes);
  }
  cPakFile pak(Path(), true);
  std::filesystem::create_directory(dir_.File("out"));
  // Both the bare folder and the folder with a trailing slash must give out/movie.html.
  for (std::string folder : {dir_.File("out"), dir_.File("out/")}) {
    std::string extracted;
    {
      cPakVistleFile file(&pak, true, 1);
      EXPECT_EQ(file.Name(), "movie.html");
      EXPECT_EQ(Copy(file.Record().tag), TAG_FILE);
      file.Extract(folder);
      extracted = file.ExtractedPath();
      EXPECT_EQ(extracted, dir_.File("out/movie.html"));
      EXPECT_EQ(ReadAll(extracted), bytes);
    }
    // The destructor of the cPakVistleFile removed the file it extracted.
    EXPECT_FALSE(std::filesystem::exists(extracted));
  }
}

// Names with path separators, dot names and a missing name are refused on Extract, which throws
// before anything is written.
TEST_F(RecordsTest, NamesThatAreNotBareAreRefused) {
  std::filesystem::create_directory(dir_.File("out"));
  for (std::string name : {"../escape.txt", "sub/file", "a\\b", "..", ".", ""}) {
    SCOPED_TRACE(name);
    {
      cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
      cPakVistleFile file(&pak, false, 1);
      // Store needs a name, so the missing name is made by storing "x" and then pointing the
      // record's fileName at PAK_NO_TEXT; the error then quotes it as ''.
      file.Store(name.empty() ? "x" : name, Bytes("data"));
      if (name.empty()) {
        PakContRecord record = file.Record();
        record.fileName = PAK_NO_TEXT;
        pak.PutRecord(TAG_CONT, 1, record);
      }
    }
    cPakFile pak(Path(), true);
    cPakVistleFile file(&pak, true, 1);
    ExpectError([&] { file.Extract(dir_.File("out")); },
                "Refused file name from pak: '" + name + "'");
    EXPECT_TRUE(std::filesystem::is_empty(dir_.File("out")));
    // Checks that "../escape.txt" did not land one level above the output folder.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("escape.txt")));
  }
}

// Extract keeps a file that already exists, and LoadInto reports where the image bytes lie inside
// the pak itself.
TEST_F(RecordsTest, ImageExtractLeavesAnExistingFileAlone) {
  auto jpeg = NoiseBytes(500);
  {
    // Compression 0 keeps the image bytes verbatim in the pak, which the byte comparison at the
    // end relies on.
    cPakFile pak(Path(), false, 0, 0, PAK_READ_WRITE);
    cPakImage image(&pak, false, PAK_NEW_INDEX);
    image.FileName().text = "preview.jpg";
    image.Record().imageType = 2;
    image.SetImage(jpeg);
  }
  cPakFile pak(Path(), true);
  WriteAll(dir_.File("preview.jpg"), Bytes("mine"));
  {
    cPakImage image(&pak, true, 1);
    image.Extract(dir_.path());
    // The file was already there, so this object did not write it and so will not remove it.
    EXPECT_FALSE(image.Extracted());
  }
  EXPECT_EQ(ReadAll(dir_.File("preview.jpg")), Bytes("mine"));
  std::filesystem::remove(dir_.File("preview.jpg"));
  cPakImage image(&pak, true, 1);
  image.Extract(dir_.path());
  EXPECT_EQ(ReadAll(dir_.File("preview.jpg")), jpeg);
  std::uint32_t offset = 0;
  std::string from;
  // The callback gets an offset, the image type and a path, and here the path is the pak file with
  // the offset of the image inside it.
  image.LoadInto([&](std::uint32_t o, std::uint8_t type, const std::string& path) {
    offset = o, from = path;
    EXPECT_EQ(type, 2);
  });
  EXPECT_EQ(from, Path());
  auto file = ReadAll(Path());
  ASSERT_LE(offset + 500u, file.size());
  EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), file.begin() + offset));
}

// With no picture set, DrawPicture never calls its callback.
TEST_F(RecordsTest, ModuleWithoutPictureDrawsNothing) {
  cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
  cPakVistle module(&pak, false);
  bool called = false;
  module.DrawPicture([&](std::uint32_t, std::uint8_t, const std::string&) { called = true; });
  EXPECT_FALSE(called);
}

// New OPS and SYNC records are all zeros, 84 and 32 bytes long, and every edition and channel in a
// new edition table starts from the same defaults.
TEST_F(RecordsTest, NewDataPakRecords) {
  cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
  cPakEditions editions(&pak, false);
  cPakOpsRecord ops(&pak, false);
  cPakSyncRecord sync(&pak, false);
  EXPECT_EQ(pak.Get(TAG_OPS, 1), std::vector<std::uint8_t>(84, 0));
  EXPECT_EQ(pak.Get(TAG_SYNC, 1), std::vector<std::uint8_t>(32, 0));
  // A zeroed OPS record names edition 0, whose mask is 1u << 0.
  EXPECT_EQ(ops.EditionMask(), 1u);
  auto table = pak.GetRecord<PakEditionTable>(TAG_EDIT, 1);
  for (const PakEdition& edition : table.editions) {
    EXPECT_EQ(Copy(edition.syncInterval), 1440u);
    EXPECT_EQ(Copy(edition.statsInterval), 1440u);
    EXPECT_EQ(Copy(edition.syncUrl.index), PAK_NEW_INDEX);
    for (const PakChannelEntry& channel : edition.channels) {
      EXPECT_EQ(Copy(channel.enabled), 0u);
      EXPECT_EQ(Copy(channel.rect.left), 0);
      EXPECT_EQ(Copy(channel.rect.top), 0);
      EXPECT_EQ(Copy(channel.rect.right), 800);
      EXPECT_EQ(Copy(channel.rect.bottom), 600);
      EXPECT_EQ(Copy(channel.interleaveInterval), 1u);
      EXPECT_EQ(Copy(channel.interleaveCount), 0u);
    }
  }
}

// UpdateEdition copies edition 3, with its texts, from a separate sync pak into the data pak, and
// the OPS record then selects that edition for interleave lookup.
TEST_F(RecordsTest, EditionUpdateAndInterleaveLookup) {
  std::string sync_path = dir_.File("vistle.syn");
  {
    cPakFile sync(sync_path, false, 0, 2, PAK_READ_WRITE);
    cPakEditions source(&sync, false);
    source.Edition(3).syncInterval = 60;
    source.Edition(3).channels[5].interleaveCount = 4;
    source.Edition(3).channels[5].interleaveInterval = 7;
    source.EditionText(3, cPakEditions::TEXT_SYNC_URL).text = "http://127.0.0.1/sync";
    source.Save();
  }
  cPakFile sync(sync_path, true);
  cPakEditions source(&sync, true);
  EXPECT_EQ(source.EditionText(3, cPakEditions::TEXT_SYNC_URL).str(), "http://127.0.0.1/sync");
  {
    cPakFile pak(Path(), false, 0, 2, PAK_READ_WRITE);
    cPakEditions editions(&pak, false);
    editions.UpdateEdition(3, source);
    cPakOpsRecord ops(&pak, false);
    ops.Record().edition = 3;
    ops.Save();
  }
  cPakFile pak(Path(), true);
  cPakEditions editions(&pak, true);
  EXPECT_EQ(editions.Edition(3).syncInterval, 60u);
  EXPECT_EQ(editions.EditionText(3, cPakEditions::TEXT_SYNC_URL).str(), "http://127.0.0.1/sync");
  // The stats URL was never set in the source, so its text has no value after the copy.
  EXPECT_FALSE(editions.EditionText(3, cPakEditions::TEXT_STATS_URL).text);
  cPakOpsRecord ops(&pak, true);
  ops.LoadInterleave(editions);
  EXPECT_EQ(ops.interleaveCount[5], 4u);
  EXPECT_EQ(ops.interleaveInterval[5], 7u);
  // Channel 0 was left alone, so it keeps the default interval of 1.
  EXPECT_EQ(ops.interleaveInterval[0], 1u);
  // 35 is 32 + 3, so the mask becomes 1 << 3 = 8.
  ops.Record().edition = 35;  // out of range: its low five bits name edition 3
  ops.LoadInterleave(editions);
  EXPECT_EQ(ops.Edition(), 3);
  EXPECT_EQ(ops.EditionMask(), 1u << 3);
  EXPECT_EQ(ops.interleaveCount[5], 4u);
  EXPECT_EQ(ops.interleaveInterval[5], 7u);
}

}  // namespace
