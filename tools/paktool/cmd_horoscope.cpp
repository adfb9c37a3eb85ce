// paktool horoscope: builds a horoscope data file from readable sources.
#include "engine/horoscope_data.h"
#include "paktool/safe_write.h"
#include "paktool/commands.h"
#include "paktool/horoscope_sources.h"

namespace paktool {

int RunHoroscope(Arguments& args) {
  // At least two words are needed: the output path first, then one or more sources with no upper
  // bound.
  const auto& words = args.Positional(2, SIZE_MAX);
  HoroscopeReadings readings;
  HoroscopeSourceReader reader(readings);
  // Starting at 1 skips the output path; every source is read in order into the same readings, so
  // Count covers them all.
  for (std::size_t i = 1; i < words.size(); ++i) reader.Read(words[i]);
  WriteNewFile(words[0], [&](const std::string& path) { WriteHoroscopeData(path, readings); });
  args.Report("wrote " + words[0] + ": " + std::to_string(reader.Count()) + " readings");
  return 0;
}

}  // namespace paktool
