// cFile: access modes, positions, reads, writes and error codes.
#include "foundation/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "support/temp_folder.h"

namespace {

// Returns the message of a runtime_error thrown by `action`, or a marker text when nothing is
// thrown, so messages can be compared directly; other exception types pass through.
std::string ThrownBy(auto&& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST(File, ShortReadThrowsEndOfFileAfterConsumingTheRest) {
  TempFolder folder;
  WriteWholeFile(folder.File("f"), "0123456789");
  cFile f;
  f.Open(folder.File("f"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  // Reading 10 bytes from offset 6 finds only 4. The read throws "End of file." but still leaves
  // those 4 bytes in the buffer and the position at 10.
  f.Seek(6, FILE_BEGIN);
  char buffer[10] = {};
  EXPECT_EQ(ThrownBy([&] { f.Read(buffer, 10); }), "End of file.");
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(f.Seek(0, FILE_CURRENT), 10u);
  f.Close();
}

TEST(File, OpenOfAMissingFileNamesThePathAndStaysClosed) {
  TempFolder folder;
  cFile f;
  std::string path = folder.File("missing.pak");
  // The message is the system error text, a space, then the path.
  EXPECT_EQ(ThrownBy([&] { f.Open(path, GENERIC_READ, 0); }), "No such file or directory " + path);
  EXPECT_FALSE(f.IsOpen());
  // Closing a file that never opened returns 0.
  EXPECT_EQ(f.Close(), 0);
}

TEST(File, CreateWriteSeekTruncateAndSize) {
  TempFolder folder;
  cFile f;
  f.Create(folder.File("f"), FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
  f.Write("hello world", 11);
  EXPECT_EQ(f.Seek(0, FILE_END), 11u);
  EXPECT_EQ(f.GetSize(), 11u);
  f.Seek(5, FILE_BEGIN);
  f.Truncate();
  EXPECT_EQ(f.GetSize(), 5u);
  // Truncate left the position at 5, so a relative move of -2 gives 3.
  EXPECT_EQ(f.Seek(-2, FILE_CURRENT), 3u);
  // A seek before the start of the file throws.
  EXPECT_THROW(f.Seek(-10, FILE_BEGIN), std::runtime_error);
  f.Close();
  EXPECT_EQ(ReadWholeFile(folder.File("f")), "hello");
  // Create replaces an existing file.
  f.Create(folder.File("f"), FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
  EXPECT_EQ(f.GetSize(), 0u);
  f.Close();
}

TEST(File, CopyBytesInPieces) {
  TempFolder folder;
  std::string data(20000, '\0');
  // The byte values vary with i, so a shifted or misordered copy fails the final comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  WriteWholeFile(folder.File("src"), "xx" + data);
  cFile source, target;
  source.Open(folder.File("src"), GENERIC_READ, 0);
  target.Create(folder.File("dst"), FILE_ATTRIBUTE_NORMAL, 0);
  // Skipping the two leading 'x' bytes checks that copying starts from the source's current
  // position.
  source.Seek(2, FILE_BEGIN);
  CopyFileBytes(source, target, 20000);
  // Copying zero bytes at the end of the source succeeds.
  CopyFileBytes(source, target, 0);
  EXPECT_THROW(CopyFileBytes(source, target, 1), std::runtime_error);  // the source is used up
  source.Close();
  target.Close();
  EXPECT_EQ(ReadWholeFile(folder.File("dst")), data);
}

TEST(FileSize, AFilePast4GiBIsRefusedRatherThanCutToItsLowBits) {
  TempFolder folder;
  const std::string path = folder.File("big.bin");
  WriteWholeFile(path, "");
  // The length is 2^32 + 10, whose low 32 bits are 10, so a size cut to 32 bits would read ten
  // bytes instead of failing.
  ASSERT_EQ(truncate(path.c_str(), (1ll << 32) + 10), 0);  // sparse: takes no disk space
  try {
    ReadFileBytes(path);
    ADD_FAILURE() << "read a file past 4 GiB";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "File too large " + path);
  }
}

}  // namespace
