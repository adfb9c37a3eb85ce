// The horoscope data reader: readings by sign and day from the horoscope pak.
#include "engine/horoscope_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "support/temp_folder.h"

namespace {

// The bytes of a data file whose every entry is empty, with `tail` after the table.
std::string EmptyTable(std::uint32_t mark = HOROSCOPE_FORMAT_MARK, const std::string& tail = "") {
  // Every byte of the table is zero except the 4-byte mark, which is written least significant
  // byte first.
  std::string bytes(HOROSCOPE_HEADER_SIZE, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(mark >> (8 * i));
  return bytes + tail;
}

// Stores offset and length as 4-byte little-endian values in the slot for that month, day and
// sign. Only the low 32 bits are kept, so -8 is stored as 0xFFFFFFF8; the cast to an unsigned type
// keeps the shift defined for negatives.
void PutEntry(std::string& bytes, int month, int day, int sign, std::int64_t offset,
              std::int64_t length) {
  const std::uint32_t at = HoroscopeEntryOffset(month, day, sign);
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = static_cast<char>(static_cast<std::uint64_t>(offset) >> (8 * i));
    bytes[at + 4 + i] = static_cast<char>(static_cast<std::uint64_t>(length) >> (8 * i));
  }
}

// Counts this process's open descriptors under /proc/self/fd; the listing's own descriptor is in
// every count, so counts taken before and after compare fairly.
std::size_t OpenFileCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// A success comes back as "no error: " plus the text, so readings and errors compare as one
// string.
std::string ErrorOf(const std::string& path, int month, int day, int sign) {
  try {
    return "no error: " + ReadHoroscopeReading(path, month, day, sign);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

TEST(HoroscopeData, TheEntryTableHasItsFixedPlaces) {
  // 4 mark bytes plus 12 months × 31 days × 12 signs × 8 bytes (35712) make 35716.
  EXPECT_EQ(HOROSCOPE_HEADER_SIZE, 35716u);
  EXPECT_EQ(HoroscopeEntryOffset(1, 1, 0), 4u);
  // 8 bytes per sign, 96 per day and 31 × 96 = 2976 per month; every month has 31 day slots.
  EXPECT_EQ(HoroscopeEntryOffset(1, 1, 11), 4u + 88);
  EXPECT_EQ(HoroscopeEntryOffset(1, 2, 0), 4u + 96);
  EXPECT_EQ(HoroscopeEntryOffset(2, 1, 0), 4u + 31 * 96);
  // Traced: 4 + 11×2976 + 30×96 + 11×8 = 35708, the last 8 bytes of the table.
  EXPECT_EQ(HoroscopeEntryOffset(12, 31, 11), HOROSCOPE_HEADER_SIZE - 8);
}

TEST(HoroscopeData, WrittenReadingsReadBackAndEmptySlotsAreNotFound) {
  TempFolder dir;
  HoroscopeReadings readings;
  const std::vector<std::tuple<int, int, int, std::string>> cases = {
      {1, 1, 0, "A quiet start to the year."},
      {2, 29, 5, "Leap day: the entry exists only for leap years."},
      {12, 31, 11, std::string(5000, 'x')},
      {7, 4, 6, "Caf\xc3\xa9 texts keep their bytes."},
  };
  for (const auto& [month, day, sign, text] : cases) readings.Set(month, day, sign, text);
  WriteHoroscopeData(dir.File("h.dat"), readings);

  std::size_t texts = 0;
  // Each text adds its bytes plus one terminating NUL to the file size checked below.
  for (const auto& [month, day, sign, text] : cases) {
    EXPECT_EQ(ReadHoroscopeReading(dir.File("h.dat"), month, day, sign), text);
    texts += text.size() + 1;
  }
  EXPECT_EQ(std::filesystem::file_size(dir.File("h.dat")), HOROSCOPE_HEADER_SIZE + texts);
  // Slots never Set stay empty and are reported as not found, whatever their neighbours hold.
  EXPECT_EQ(ErrorOf(dir.File("h.dat"), 1, 1, 1), kHoroscopeReadingNotFound);
  EXPECT_EQ(ErrorOf(dir.File("h.dat"), 2, 28, 5), kHoroscopeReadingNotFound);
}

TEST(HoroscopeData, TextStopsAtTheFirstNulAndNeverPassesItsLength) {
  TempFolder dir;
  // After the table come "early\0late" (10 bytes) and then "whole" (5 bytes, no NUL).
  std::string bytes = EmptyTable(HOROSCOPE_FORMAT_MARK, std::string("early\0late", 10) + "whole");
  PutEntry(bytes, 3, 1, 0, HOROSCOPE_HEADER_SIZE, 10);
  PutEntry(bytes, 3, 1, 1, HOROSCOPE_HEADER_SIZE + 10, 5);  // no NUL: taken whole
  PutEntry(bytes, 3, 1, 2, HOROSCOPE_HEADER_SIZE + 10, 3);  // shorter than the text
  WriteWholeFile(dir.File("h.dat"), bytes);
  // Length 10 runs past the NUL, so the text stops at "early"; at offset +10, length 5 takes
  // "whole" and length 3 takes "who".
  EXPECT_EQ(ReadHoroscopeReading(dir.File("h.dat"), 3, 1, 0), "early");
  EXPECT_EQ(ReadHoroscopeReading(dir.File("h.dat"), 3, 1, 1), "whole");
  EXPECT_EQ(ReadHoroscopeReading(dir.File("h.dat"), 3, 1, 2), "who");
}

// Damaged and hostile files give an error text, allocate no more than the file holds and
// leave no file open.
TEST(HoroscopeData, DamagedFilesAndLookupsOutsideTheTableGiveTheirErrors) {
  TempFolder dir;
  // The 8 bytes after the table; an entry of length 8 at the table's end covers exactly these.
  const std::string tail("reading\0", 8);
  struct Case {
    const char* what;
    std::string bytes;
    int month, day, sign;
    std::string error;
  };
  auto with_entry = [&](std::int64_t offset, std::int64_t length) {
    std::string bytes = EmptyTable(HOROSCOPE_FORMAT_MARK, tail);
    PutEntry(bytes, 5, 5, 5, offset, length);
    return bytes;
  };
  // A length of 9 or more, or an offset beyond the 8-byte tail, is corrupt; a zero offset or zero
  // length is an empty slot. A month, day or sign outside the table is not found rather than
  // corrupt.
  const std::vector<Case> cases = {
      {"format mark 28", EmptyTable(28), 1, 1, 0, kHoroscopeFileCorrupt},
      {"shorter than the table", EmptyTable().substr(0, 100), 1, 1, 0, "End of file."},
      {"empty file", "", 1, 1, 0, "End of file."},
      {"offset past the end", with_entry(HOROSCOPE_HEADER_SIZE + 100, 4), 5, 5, 5,
       kHoroscopeFileCorrupt},
      {"length past the end", with_entry(HOROSCOPE_HEADER_SIZE, 9), 5, 5, 5,
       kHoroscopeFileCorrupt},
      {"length of 2 GiB", with_entry(HOROSCOPE_HEADER_SIZE, 0x7FFFFFFF), 5, 5, 5,
       kHoroscopeFileCorrupt},
      {"negative length", with_entry(HOROSCOPE_HEADER_SIZE, -8), 5, 5, 5, kHoroscopeFileCorrupt},
      {"negative offset", with_entry(-4, 8), 5, 5, 5, kHoroscopeFileCorrupt},
      {"offset 0", with_entry(0, 8), 5, 5, 5, kHoroscopeReadingNotFound},
      {"length 0", with_entry(HOROSCOPE_HEADER_SIZE, 0), 5, 5, 5, kHoroscopeReadingNotFound},
      {"sign 12", with_entry(HOROSCOPE_HEADER_SIZE, 8), 5, 5, 12, kHoroscopeReadingNotFound},
      {"sign -1", with_entry(HOROSCOPE_HEADER_SIZE, 8), 5, 6, -1, kHoroscopeReadingNotFound},
      {"month 13", with_entry(HOROSCOPE_HEADER_SIZE, 8), 13, 1, 0, kHoroscopeReadingNotFound},
      {"month 0", with_entry(HOROSCOPE_HEADER_SIZE, 8), 0, 1, 0, kHoroscopeReadingNotFound},
      {"day 32", with_entry(HOROSCOPE_HEADER_SIZE, 8), 1, 32, 0, kHoroscopeReadingNotFound},
      {"day 0", with_entry(HOROSCOPE_HEADER_SIZE, 8), 2, 0, 0, kHoroscopeReadingNotFound},
      {"a good entry", with_entry(HOROSCOPE_HEADER_SIZE, 8), 5, 5, 5, "no error: reading"},
  };
  // Taken before the loop and compared at the end, so a read that fails without closing its file
  // shows up.
  const std::size_t open_before = OpenFileCount();
  for (const Case& c : cases) {
    WriteWholeFile(dir.File("h.dat"), c.bytes);
    EXPECT_EQ(ErrorOf(dir.File("h.dat"), c.month, c.day, c.sign), c.error) << c.what;
  }
  // An empty path gets the missing-file text; an absent file gets the system's message followed by
  // the path.
  EXPECT_EQ(ErrorOf("", 1, 1, 0), kHoroscopeFileMissing);
  EXPECT_EQ(ErrorOf(dir.File("absent.dat"), 1, 1, 0),
            "No such file or directory " + dir.File("absent.dat"));
  EXPECT_EQ(OpenFileCount(), open_before);
}

TEST(HoroscopeData, TheShownTextWrapsAFailureWithTheMovieName) {
  TempFolder dir;
  // Format mark 28 makes the file corrupt, and the message wraps that as "Error reading <name>
  // data file. " plus the error text.
  WriteWholeFile(dir.File("h.dat"), EmptyTable(28));
  EXPECT_EQ(HoroscopeReadingOrError(dir.File("h.dat"), 1, 1, 0, "Daily Stars"),
            "Error reading Daily Stars data file. File is corrupt.");
  EXPECT_EQ(HoroscopeReadingOrError("", 1, 1, 0, "Daily Stars"),
            "Error reading Daily Stars data file. Duzaredazu data file is missing.");
  HoroscopeReadings readings;
  readings.Set(1, 1, 0, "Fine.");
  WriteHoroscopeData(dir.File("h.dat"), readings);
  // A successful read comes back unwrapped.
  EXPECT_EQ(HoroscopeReadingOrError(dir.File("h.dat"), 1, 1, 0, "Daily Stars"), "Fine.");
}

TEST(HoroscopeData, ReadingsRefuseSlotsOutsideTheTableAndNulBytes) {
  HoroscopeReadings readings;
  // Month 13, day 32, sign 12 and a text with a NUL byte each throw, and nothing is stored, as the
  // empty Get afterwards shows.
  EXPECT_THROW(readings.Set(13, 1, 0, "x"), std::invalid_argument);
  EXPECT_THROW(readings.Set(1, 32, 0, "x"), std::invalid_argument);
  EXPECT_THROW(readings.Set(1, 1, 12, "x"), std::invalid_argument);
  EXPECT_THROW(readings.Set(1, 1, 0, std::string("a\0b", 3)), std::invalid_argument);
  EXPECT_EQ(readings.Get(1, 1, 0), "");
}

}  // namespace
