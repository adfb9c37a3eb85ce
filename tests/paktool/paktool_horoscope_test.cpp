// paktool horoscope: horoscope paks built from reading sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/horoscope_data.h"
#include "support/temp_folder.h"
#include "paktool/commands.h"

namespace {

// Each test gets a fresh temporary folder, so the sources and the data file never carry over
// between tests.
class PaktoolHoroscopeTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> words) {
    // Both streams are cleared before every run, so each check sees only the latest run's output.
    out_.str("");
    err_.str("");
    return paktool::RunPaktool(words, out_, err_);
  }
  TempFolder dir_;
  std::ostringstream out_, err_;
};

// Readings in, data file out, each reading read back through the lookup the player uses.
TEST_F(PaktoolHoroscopeTest, SourcesRoundTripThroughTheDataFile) {
  // The winter source has a comment line, a blank line, a leap day, sign names in three letter
  // cases, extra blanks and a CRLF ending. The lookups below expect the stored text without the
  // trailing blanks or the carriage return.
  WriteWholeFile(dir_.File("winter.txt"),
                 "# winter\n"
                 "1/1 Aries A new calendar, the same you: start small.\n"
                 "\n"
                 "2/29 pisces   Leap day readings serve leap years only.  \r\n"
                 "12/31 CAPRICORN Look back kindly on the year.\n");
  // The summer source has no final newline, so its last line must be read without a terminator.
  WriteWholeFile(dir_.File("summer.txt"), "7/15 Leo Warm evenings suit long walks.");
  const std::string out = dir_.File("horoscope.dat");
  // Several sources go into one data file; on a nonzero result the error text is printed with the
  // failure.
  ASSERT_EQ(Run({"horoscope", out, dir_.File("winter.txt"), dir_.File("summer.txt")}), 0)
      << err_.str();
  // The count is 4: three winter readings plus one summer reading, with the comment and the blank
  // line not counted.
  EXPECT_EQ(out_.str(), "wrote " + out + ": 4 readings\n");
  // The last argument is a sign number; these calls pair Aries with 0, Leo with 4, Capricorn with
  // 9 and Pisces with 11.
  EXPECT_EQ(ReadHoroscopeReading(out, 1, 1, 0), "A new calendar, the same you: start small.");
  EXPECT_EQ(ReadHoroscopeReading(out, 2, 29, 11), "Leap day readings serve leap years only.");
  EXPECT_EQ(ReadHoroscopeReading(out, 12, 31, 9), "Look back kindly on the year.");
  EXPECT_EQ(ReadHoroscopeReading(out, 7, 15, 4), "Warm evenings suit long walks.");
  // Sign 5 was given no reading for 7/15, so the lookup throws instead of returning text.
  EXPECT_THROW(ReadHoroscopeReading(out, 7, 15, 5), std::runtime_error);  // stays empty
  // No '.paktool-new' file may remain beside the output after a successful run.
  EXPECT_FALSE(std::filesystem::exists(out + ".paktool-new"));
}

// A malformed source names its file and line, and no data file is written.
TEST_F(PaktoolHoroscopeTest, MalformedSourcesNameFileAndLine) {
  const std::string good = "1/1 Aries Fine.\n";
  // Each pair is a source and the expected error tail that follows the file path, as in 'path:2:
  // message'. The duplicate case expects the message to go on to name where the earlier reading
  // was given.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {good + "1-2 Aries Dashes are not slashes.\n", ":2: expected MONTH/DAY SIGN TEXT"},
      {good + "13/1 Aries No such month.\n", ":2: no month 13"},
      {good + "2/30 Aries Never.\n", ":2: February has no day 30"},
      {good + "4/31 Aries Never.\n", ":2: April has no day 31"},
      {good + "1/2 Ophiuchus Not a sign here.\n", ":2: unknown sign 'Ophiuchus'"},
      {good + "1/2 Aries\n", ":2: no reading text"},
      {"# twice\n" + good + good, ":3: the reading for 1/1 Aries is already given at "},
  };
  const std::string out = dir_.File("horoscope.dat");
  // The same bad.txt and output path are reused for every case, so the output must still be absent
  // after each failure.
  for (const auto& [source, error] : cases) {
    WriteWholeFile(dir_.File("bad.txt"), source);
    EXPECT_EQ(Run({"horoscope", out, dir_.File("bad.txt")}), 1) << source;
    EXPECT_NE(err_.str().find(dir_.File("bad.txt") + error), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // A source that cannot be opened is a runtime failure with exit 1, like a parse error.
  EXPECT_EQ(Run({"horoscope", out, dir_.File("absent.txt")}), 1);
  EXPECT_NE(err_.str().find("cannot open " + dir_.File("absent.txt")), std::string::npos);
  // Giving no sources at all is a usage mistake, so the exit code is 2.
  EXPECT_EQ(Run({"horoscope", out}), 2);
}

}  // namespace
