// Whole-file reads, writes and copies.
#include "pak/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace {

TEST(ReplaceWithCopy, TargetIsEitherTheOldFileOrTheWholeCopy) {
  TempFolder folder;
  const std::string source = folder.File("data.pak"), target = folder.File("data.pak.lastgood");
  WriteWholeFile(source, std::string(20000, 'n'));
  WriteWholeFile(target, "old");

  EXPECT_TRUE(ReplaceWithCopy(source, target));
  EXPECT_EQ(ReadWholeFile(target), std::string(20000, 'n'));

  // A source that cannot be read leaves the target as it was and no temporary file behind.
  EXPECT_FALSE(ReplaceWithCopy(folder.File("missing.pak"), target));
  EXPECT_EQ(ReadWholeFile(target), std::string(20000, 'n'));
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));

  // A source that opens but cannot be read (a folder) fails during the copy: the same holds.
  EXPECT_FALSE(ReplaceWithCopy(folder.path(), target));
  const std::string kept = ReadWholeFile(target);
  EXPECT_TRUE(kept == std::string(20000, 'n')) << "the target holds " << kept.size() << " bytes";
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
}

}  // namespace
