// Batches of pak changes written together.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "pak/pak_file.h"
#include "pak_test_util.h"

namespace {

// The three tags every operation draws from and every lookup check walks.
const std::uint32_t kTags[] = {TAG_PSTR, TAG_INDX, MakeTag("IMG")};

// Applies the same pseudo-random mix of new chunks, replacements (smaller, equal, larger),
// deletions and string saves; enough of them to grow the directory twice.
void ApplyOperations(cPakFile& pak, std::uint32_t seed) {
  // Seeded, so both paks given the same seed see the same sequence of operations.
  std::mt19937 random(seed);
  for (int step = 0; step < 700; ++step) {
    std::uint32_t tag = kTags[random() % 3];
    std::int32_t index = static_cast<std::int32_t>(random() % 40) + 1;
    // One chunk in four is a run of 1 to 3000 equal bytes, which compression can shrink; the rest
    // are 1 to 90 noise bytes. The bytes are drawn even when the step deletes, so each step draws
    // its random values the same way.
    std::vector<std::uint8_t> bytes = random() % 4 == 0
                                          ? std::vector<std::uint8_t>(random() % 3000 + 1, 'r')
                                          : NoiseBytes(random() % 90 + 1, random());
    // Of five outcomes, one deletes, one adds under a new index, and three put at an index from 1
    // to 40, which replaces a chunk there or adds one.
    switch (random() % 5) {
      case 0:
        pak.Delete(tag, index);
        break;
      case 1:
        pak.PutBytes(tag, PAK_NEW_INDEX, bytes);
        break;
      default:
        pak.PutBytes(tag, index, bytes);
    }
  }
  // Deletions reach the file with the next directory write, in both modes.
  pak.Put(TAG_PSTR, PAK_NEW_INDEX, 0, "last");
}

// The lookup tables agree with a plain scan of the slots.
void ExpectLookupsMatchScan(const cPakFile& pak) {
  const cPakDirectory& directory = pak.Directory();
  for (std::uint32_t tag : kTags) {
    // Deleted slots still count toward the largest index, as NextIndex counts them, but not toward
    // the live count or the walk order.
    std::uint32_t live = 0;
    std::int32_t largest = 0;
    std::vector<std::int32_t> order;
    for (std::uint32_t slot = 0; slot < directory.Count(); ++slot) {
      const PakDirectoryEntry e = directory.Entry(static_cast<int>(slot));
      const std::int32_t index = e.index;
      if (e.tag != tag) continue;
      largest = std::max(largest, index);
      if (e.deleted) continue;
      ++live;
      order.push_back(index);
      EXPECT_EQ(pak.Find(tag, e.index), static_cast<int>(slot));
    }
    EXPECT_EQ(pak.Count(tag), live);
    EXPECT_EQ(pak.NextIndex(tag), largest + 1);
    // Starting from PAK_NEW_INDEX, NextIndexAfter must visit the live indexes in slot order and
    // then give -1.
    std::int32_t index = PAK_NEW_INDEX;
    for (std::int32_t expected : order) EXPECT_EQ(index = pak.NextIndexAfter(tag, index), expected);
    EXPECT_EQ(pak.NextIndexAfter(tag, index), -1);
  }
}

class BatchTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(BatchTest, BatchWritesTheSameFileAsSinglePuts) {
  // Scrambling 0 or 1 crossed with compression 0 or 2, four runs in all.
  auto [scrambling, compression] = GetParam();
  TempFolder dir;
  std::string single = dir.File("single.pak"), batched = dir.File("batched.pak");
  {
    cPakFile pak(single, false, static_cast<std::uint8_t>(scrambling),
                 static_cast<std::uint8_t>(compression), PAK_READ_WRITE);
    pak.Put(TAG_PSTR, 1, 0, "before");
  }
  // Both files start from the same bytes, so any later difference comes from batching alone.
  std::filesystem::copy_file(single, batched);
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    cPakFile one(single, true, 0, 0, PAK_READ_WRITE);
    cPakFile many(batched, true, 0, 0, PAK_READ_WRITE);
    ApplyOperations(one, seed);
    {
      cPakBatch batch(many);
      ApplyOperations(many, seed);
      // Checked while the batch is still open, so the in-memory lookup tables must already be
      // right before anything is written out.
      ExpectLookupsMatchScan(many);
    }
    ExpectLookupsMatchScan(one);
    // Both paks are still open here; the batch's end must already have left the same bytes as the
    // single puts.
    ASSERT_EQ(ReadAll(single), ReadAll(batched));
  }
  // Compaction at close gives the same file too.
  EXPECT_EQ(ReadAll(single), ReadAll(batched));
  cPakFile pak(batched, true);
  ExpectLookupsMatchScan(pak);
  // "last" was the final new index of its tag, so it sits at NextIndex - 1, stored with its
  // terminator.
  EXPECT_EQ(pak.Get(TAG_PSTR, pak.NextIndex(TAG_PSTR) - 1), Bytes(std::string("last") + '\0'));
}

INSTANTIATE_TEST_SUITE_P(Schemes, BatchTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 2)));

TEST(Batch, NestedBatchesWriteOnceAtTheOuterEnd) {
  TempFolder dir;
  std::string path = dir.File("a.pak");
  cPakFile pak(path, false, 0, 0, PAK_READ_WRITE);
  {
    cPakBatch outer(pak);
    {
      cPakBatch inner(pak);
      pak.Put(TAG_PSTR, 1, 0, "one");
    }
    // Ending the inner batch writes nothing; only the outer batch's end does.
    EXPECT_EQ(ReadAll(path).size(), 170u);  // the old directory and trailer still end the file
    pak.Put(TAG_PSTR, 2, 0, "two");
    // Reads inside a batch see chunks that are not yet written out.
    EXPECT_EQ(pak.Get(TAG_PSTR, 1), Bytes(std::string("one") + '\0'));
  }
  // Two four-byte strings, the directory (a 16-byte header and 200 slots of 23 bytes) and the
  // 154-byte trailer.
  EXPECT_EQ(ReadAll(path).size(), 8u + 4616u + 154u);
  cPakFile reopened(path, true);
  EXPECT_EQ(reopened.Count(TAG_PSTR), 2u);
}

}  // namespace
