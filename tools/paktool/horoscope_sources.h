#pragma once
#include <string>

#include "engine/horoscope_data.h"

namespace paktool {

// Adds the readings of one source file to `readings`. A source holds one reading a line:
// "MONTH/DAY SIGN TEXT" (for example "3/21 Aries A calm day."), where SIGN is a sign's English
// name in any letter case; blank lines and lines starting with '#' are skipped. A line that
// cannot be understood, a day the month does not have, or a reading given twice throws
// std::runtime_error starting with "FILE:LINE: ". `origins` remembers where each reading came
// from, across files.
class HoroscopeSourceReader {
 public:
  explicit HoroscopeSourceReader(HoroscopeReadings& readings) : readings_(readings) {}
  void Read(const std::string& path);
  // The readings added so far.
  int Count() const { return count_; }

 private:
  void ReadLine(const std::string& where, const std::string& line);

  HoroscopeReadings& readings_;
  std::vector<std::string> origins_ = std::vector<std::string>(HOROSCOPE_ENTRIES);
  int count_ = 0;
};

}  // namespace paktool
