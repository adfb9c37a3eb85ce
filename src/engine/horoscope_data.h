#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The horoscope data file: one reading per month, day and sign (the year takes no part).
// Layout: a 32-bit format mark (29), then 12 months x 31 day slots x 12 signs entries of
// (offset, length), 32-bit little-endian signed each, then the texts, each ending with a NUL
// that its length counts. An entry with offset or length 0 holds no reading.
enum : std::uint32_t {
  HOROSCOPE_FORMAT_MARK = 29,
  HOROSCOPE_MONTHS = 12,
  HOROSCOPE_DAY_SLOTS = 31,
  HOROSCOPE_SIGNS = 12,
  HOROSCOPE_ENTRY_SIZE = 8,
  HOROSCOPE_ENTRIES = HOROSCOPE_MONTHS * HOROSCOPE_DAY_SLOTS * HOROSCOPE_SIGNS,
  HOROSCOPE_HEADER_SIZE = 4 + HOROSCOPE_ENTRIES * HOROSCOPE_ENTRY_SIZE,  // 35716
};

// The failure texts of a lookup.
inline constexpr const char* kHoroscopeFileMissing = "Duzaredazu data file is missing.";
inline constexpr const char* kHoroscopeFileCorrupt = "File is corrupt.";
inline constexpr const char* kHoroscopeReadingNotFound =
    "Horoscope reading not found for month/day/sign.";
inline constexpr const char* kHoroscopeNoMemory = "Memory allocation failed.";

// Position in the entry table (0 to HOROSCOPE_ENTRIES - 1) of month 1-12, day 1-31 and
// sign 0-11, and the file offset of that entry.
std::uint32_t HoroscopeSlot(int month, int day, int sign);
std::uint32_t HoroscopeEntryOffset(int month, int day, int sign);

// The reading for month 1-12, day 1-31 and sign 0-11 (0 Aries ... 11 Pisces): the stored bytes
// up to the first NUL, never more than the entry's length. Throws std::runtime_error with one of
// the texts above or the file layer's own text. An empty path is a missing data file. Entries
// pointing outside the file are refused as corrupt, so no lookup allocates more than the file
// holds; the file is closed on every path.
std::string ReadHoroscopeReading(const std::string& path, int month, int day, int sign);

// What the movie shows for a lookup: the reading, or on failure "Error reading " + `name` +
// " data file. " + the failure text (logged as an error). `name` is the movie's own name for
// its readings.
std::string HoroscopeReadingOrError(const std::string& path, int month, int day, int sign,
                                    const std::string& name);

// The readings one data file holds; every slot starts empty (no reading).
class HoroscopeReadings {
 public:
  HoroscopeReadings() : texts_(HOROSCOPE_ENTRIES) {}
  // Throws std::invalid_argument for a month, day or sign outside the table or a text that
  // holds a NUL byte (the reader would cut it there).
  void Set(int month, int day, int sign, std::string text);
  const std::string& Get(int month, int day, int sign) const;

 private:
  std::vector<std::string> texts_;
};

// Writes the data file for `readings` to `path` (created or replaced). Throws
// std::runtime_error when the texts do not fit the format's 32-bit offsets or the file fails.
void WriteHoroscopeData(const std::string& path, const HoroscopeReadings& readings);
