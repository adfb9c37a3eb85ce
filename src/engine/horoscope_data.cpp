// Reads and writes the horoscope data file: the fixed entry table and the reading texts.
#include "engine/horoscope_data.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "foundation/file.h"
#include "foundation/log.h"

namespace {

// Month 1-12, day 1-31 and sign 0-11 together keep HoroscopeSlot within 0 to HOROSCOPE_ENTRIES -
// 1, so every slot lookup below is checked with this first.
bool InTable(int month, int day, int sign) {
  return month >= 1 && month <= static_cast<int>(HOROSCOPE_MONTHS) && day >= 1 &&
         day <= static_cast<int>(HOROSCOPE_DAY_SLOTS) && sign >= 0 &&
         sign < static_cast<int>(HOROSCOPE_SIGNS);
}

// A bad position here is the caller's error and throws std::invalid_argument, whereas the reader
// reports the same case as a missing reading.
std::size_t CheckedSlot(int month, int day, int sign) {
  if (!InTable(month, day, sign))
    throw std::invalid_argument("no reading slot for month " + std::to_string(month) + ", day " +
                                std::to_string(day) + ", sign " + std::to_string(sign));
  return HoroscopeSlot(month, day, sign);
}

// Bytes are taken lowest first and the result is read as signed, so bytes 1D 00 00 00 give 29, and
// a top byte of 0x80 or more gives a negative value that ReadText refuses.
std::int32_t Int32At(const unsigned char* bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                   static_cast<std::uint32_t>(bytes[1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[3]) << 24);
}

void PutInt32(unsigned char* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Closes the file however the lookup leaves.
struct ClosingFile {
  cFile file;
  ~ClosingFile() { file.Close(); }
};

std::string ReadText(cFile& file, std::int32_t offset, std::int32_t length) {
  // The sum is taken in 64 bits so a large offset plus length cannot wrap past the check; since
  // the text then fits in the file, the allocation below is bounded by the file's size.
  if (offset < 0 || length < 0 ||
      static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) > file.GetSize())
    throw std::runtime_error(kHoroscopeFileCorrupt);
  file.Seek(offset, FILE_BEGIN);
  std::string text;
  try {
    text.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    throw std::runtime_error(kHoroscopeNoMemory);
  }
  file.Read(text.data(), static_cast<std::uint32_t>(length));
  // This cuts at the first NUL, which also drops the terminator the writer counts in the length: a
  // stored "Leo" with length 4 comes back as 3 bytes.
  text.resize(::strnlen(text.data(), text.size()));
  return text;
}

}  // namespace

// Each month spans 31 day slots of 12 signs each, so month 2, day 3, sign 5 gives (1 * 31 + 2) *
// 12 + 5 = 401.
std::uint32_t HoroscopeSlot(int month, int day, int sign) {
  return static_cast<std::uint32_t>(((month - 1) * 31 + (day - 1)) * 12 + sign);
}

// This skips the 4-byte mark and uses 8 bytes per entry, so slot 401 starts at 4 + 401 * 8 = 3212.
std::uint32_t HoroscopeEntryOffset(int month, int day, int sign) {
  return 4 + HoroscopeSlot(month, day, sign) * HOROSCOPE_ENTRY_SIZE;
}

std::string ReadHoroscopeReading(const std::string& path, int month, int day, int sign) {
  if (path.empty()) throw std::runtime_error(kHoroscopeFileMissing);
  ClosingFile data;
  data.file.Open(path, GENERIC_READ, FILE_SHARE_READ);
  std::vector<unsigned char> header(HOROSCOPE_HEADER_SIZE);
  data.file.Read(header.data(), HOROSCOPE_HEADER_SIZE);
  if (Int32At(header.data()) != static_cast<std::int32_t>(HOROSCOPE_FORMAT_MARK))
    throw std::runtime_error(kHoroscopeFileCorrupt);
  // This comes after the mark check, so a damaged file is reported as corrupt before a bad date is
  // reported as not found.
  if (!InTable(month, day, sign)) throw std::runtime_error(kHoroscopeReadingNotFound);
  // This stays within the buffer: the last slot, 4463, starts at 35708, and its 8 bytes end
  // exactly at the header size of 35716.
  const unsigned char* entry = header.data() + HoroscopeEntryOffset(month, day, sign);
  const std::int32_t offset = Int32At(entry);
  const std::int32_t length = Int32At(entry + 4);
  if (offset == 0 || length == 0) throw std::runtime_error(kHoroscopeReadingNotFound);
  return ReadText(data.file, offset, length);
}

std::string HoroscopeReadingOrError(const std::string& path, int month, int day, int sign,
                                    const std::string& name) {
  std::string text;
  try {
    // Only a failure falls through to build, log and return the error text, so the caller always
    // has a string to show.
    return ReadHoroscopeReading(path, month, day, sign);
  } catch (const std::exception& e) {
    text = "Error reading " + name + " data file. " + e.what();
  } catch (...) {
    text = "Unkown error reading " + name + " data file.";
  }
  LogMessage(LOG_ERROR, "%s", text);
  return text;
}

void HoroscopeReadings::Set(int month, int day, int sign, std::string text) {
  const std::size_t slot = CheckedSlot(month, day, sign);
  if (text.find('\0') != std::string::npos)
    throw std::invalid_argument("a reading cannot hold a NUL byte");
  texts_[slot] = std::move(text);
}

const std::string& HoroscopeReadings::Get(int month, int day, int sign) const {
  return texts_[CheckedSlot(month, day, sign)];
}

void WriteHoroscopeData(const std::string& path, const HoroscopeReadings& readings) {
  std::vector<unsigned char> header(HOROSCOPE_HEADER_SIZE);
  std::string texts;
  PutInt32(header.data(), HOROSCOPE_FORMAT_MARK);
  for (int month = 1; month <= static_cast<int>(HOROSCOPE_MONTHS); ++month)
    for (int day = 1; day <= static_cast<int>(HOROSCOPE_DAY_SLOTS); ++day)
      for (int sign = 0; sign < static_cast<int>(HOROSCOPE_SIGNS); ++sign) {
        const std::string& text = readings.Get(month, day, sign);
        // An empty text leaves its entry at the zeros the header vector starts with, which the
        // reader takes as no reading.
        if (text.empty()) continue;
        const std::uint64_t offset = HOROSCOPE_HEADER_SIZE + texts.size();
        // The reader treats offsets and lengths as signed 32-bit values, so offset, text and NUL
        // must stay within 0x7FFFFFFF. The check runs before the file is created, so an oversized
        // set leaves the path untouched.
        if (offset + text.size() + 1 > 0x7FFFFFFF)
          throw std::runtime_error("the readings do not fit in one data file (2 GiB)");
        unsigned char* entry = header.data() + HoroscopeEntryOffset(month, day, sign);
        PutInt32(entry, static_cast<std::uint32_t>(offset));
        PutInt32(entry + 4, static_cast<std::uint32_t>(text.size() + 1));
        texts.append(text).push_back('\0');
      }
  // The file is opened only once the whole image is built; ClosingFile closes it even if a Write
  // throws.
  ClosingFile data;
  data.file.Create(path, FILE_ATTRIBUTE_NORMAL, 0);
  data.file.Write(header.data(), HOROSCOPE_HEADER_SIZE);
  data.file.Write(texts.data(), static_cast<std::uint32_t>(texts.size()));
}
