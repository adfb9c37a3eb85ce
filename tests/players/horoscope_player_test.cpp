// The horoscope player: readings for the shown day and sign, the day and sign the movie asks
// for, and searches.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/horoscope_data.h"
#include "foundation/errors.h"
#include "fakes/fake_clock.h"
#include "foundation/registry.h"
#include "players/players_fixture.h"
#include "players/vistle_player_horoscope.h"

namespace {

// This is the text stored for each (month, day, sign), so a shown reading tells which entry was
// looked up.
std::string Reading(int month, int day, int sign) {
  return "Reading " + std::to_string(month) + "/" + std::to_string(day) + " sign " +
         std::to_string(sign);
}

// Writes the value as four little-endian bytes; the value is cast to unsigned first, so -8 becomes
// F8 FF FF FF.
void PutInt32(std::string& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Each test writes its own data file into module 1, which plays on the base module 10.
class HoroscopePlayerTest : public PlayersFixture {
 protected:
  // The player goes before the index it reads.
  void TearDown() override {
    player_.reset();
    PlayersFixture::TearDown();
  }
  void SetUp() override {
    PlayersFixture::SetUp();
    // The stored sign is 4, and only signs 0 and 4 have readings in DataFile, so sign 12 finds no
    // entry.
    settings_->sign = 4;
    settings_->birthMonth = 7;
    settings_->birthDay = 22;
    settings_->needSign = 0;
    // The movie is the base module; its own variables name the readings "Stars".
    AddModule(10, "Movie", {{{"movie.html", "<p>stars</p>"}}, {{"vs_Text", "Stars"}}});
  }
  // Readings for every real day of a leap year, for signs 0 and 4; February 29 only when asked.
  std::string DataFile(bool withLeapDay) {
    // The table has 29 days for February, so the leap day can be included or left out.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    HoroscopeReadings readings;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= kDays[month - 1]; ++day) {
        if (month == 2 && day == 29 && !withLeapDay) continue;
        for (int sign : {0, 4}) readings.Set(month, day, sign, Reading(month, day, sign));
      }
    }
    const std::string path = Path("readings.tmp");
    // The readings are written to a temporary file, read back as raw bytes for the tests to
    // change, and the file is deleted.
    WriteHoroscopeData(path, readings);
    std::ifstream file(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    return bytes;
  }
  // The horoscope module 1 with this data file, opened in a new player.
  cVistlePlayer_Horoscope& Open(const std::string& data, DateParts today = {2026, 12, 16}) {
    // The module is written afresh, so nothing may hold the old one or the data pak.
    player_.reset();
    // The player, the records, the index and the pak are all released before the module is written
    // again, in that order.
    records_.clear();
    index_.reset();
    pak_.reset();
    AddModule(1, "Horoscope", {{{"readings.dat", data}}, {{"vs_Own", "own"}}},
              [](VistleRecord& r) {
                r.data.baseId = 10;
                r.data.playerType = 100;
              });
    player_ = std::make_unique<cVistlePlayer_Horoscope>(2, Index(), 3, &host_, &parent_);
    // The clock is set before Open, because Open picks its first reading from the clock's day.
    clock_.Set(FromParts(today.year, today.month, today.day, 0, 0, 0, 0));
    player_->Open(Record(1));
    return *player_;
  }
  FakeMovieControl& Movie() { return *web_.movies.back(); }
  // These read what the player last set on the fake movie, not what the movie shows.
  std::string Shown() { return Movie().variables["vs_Reading"]; }
  std::string Title() { return Movie().variables["vs_Title"]; }
  void Command(const char* command, const std::string& args = "") {
    // Each command must be accepted by the movie's command handler, or the test stops.
    ASSERT_TRUE(Movie().RaiseFSCommand(command, args));
  }
  static std::string Failure(const std::string& text) {
    // Every failure is shown in place of the reading, with this prefix naming the base module's
    // vs_Text.
    return "Error reading Stars data file. " + text;
  }

  FakeClock clock_;
  std::unique_ptr<cVistlePlayer_Horoscope> player_;
};

// After the base's and the module's own variables, Open sends birth month and day, sign,
// need-sign, vs_Orlend=1, the reading for the clock's day and stored sign, and a title built from
// "Stars".
TEST_F(HoroscopePlayerTest, LoadingHandsTheMovieTheUsersSignAndTodaysReadingAfterItsOwnVariables) {
  Open(DataFile(true));
  const std::vector<std::string> variables = Movie().CallsStartingWith("SetVariable");
  const std::vector<std::string> last(variables.end() - 9, variables.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      "SetVariable vs_Text=Stars", "SetVariable vs_Own=own",
                      "SetVariable vs_BirthMonth=7", "SetVariable vs_BirthDay=22",
                      "SetVariable vs_Sign=4", "SetVariable vs_NeedSign=0",
                      "SetVariable vs_Orlend=1",
                      "SetVariable vs_Reading=" + Reading(12, 16, 4),
                      "SetVariable vs_Title=Stars Reading for Wednesday, December 16"}));
  EXPECT_EQ(Traces("SetVariable: vs_Reading="),
            std::vector<std::string>{"SetVariable: vs_Reading=" + Reading(12, 16, 4) + "."});
  // The type reported is the record's playerType of 100, not a fixed value.
  EXPECT_EQ(player_->GetType(), 100);
}

TEST_F(HoroscopePlayerTest, TheShownDayFollowsTheMovie) {
  struct Case {
    const char* name;
    DateParts today;
    std::vector<const char*> commands;
    std::string reading, title;
  };
  const std::string leapYear = DataFile(true);
  const std::string noLeapDay = DataFile(false);
  // Commands are case-insensitive and count from the clock's day, not from the shown one: tomorrow
  // twice still gives the 17th, and yesterday after tomorrow gives the 15th. Day steps cross the
  // year end and reach February 29 only in a leap year.
  const std::vector<Case> cases = {
      {"yesterday on January 1", {2027, 1, 1}, {"yesterday"}, Reading(12, 31, 4),
       "Stars Reading for Thursday, December 31"},
      {"tomorrow twice", {2026, 12, 16}, {"tomorrow", "TOMORROW"}, Reading(12, 17, 4),
       "Stars Reading for Thursday, December 17"},
      {"yesterday after tomorrow", {2026, 12, 16}, {"tomorrow", "yesterday"},
       Reading(12, 15, 4), "Stars Reading for Tuesday, December 15"},
      {"today again", {2026, 12, 16}, {"tomorrow", "Today"}, Reading(12, 16, 4),
       "Stars Reading for Wednesday, December 16"},
      {"February 29 in a leap year", {2028, 2, 28}, {"tomorrow"}, Reading(2, 29, 4),
       "Stars Reading for Tuesday, February 29"},
      {"March 1 after February 28 in another year", {2027, 2, 28}, {"tomorrow"},
       Reading(3, 1, 4), "Stars Reading for Monday, March 1"},
  };
  for (const Case& c : cases) {
    Open(leapYear, c.today);
    for (const char* command : c.commands) Command(command);
    EXPECT_EQ(Shown(), c.reading) << c.name;
    EXPECT_EQ(Title(), c.title) << c.name;
  }
  // When the clock's day has no entry, the not-found text is shown instead of a reading.
  Open(noLeapDay, {2028, 2, 29});
  EXPECT_EQ(Shown(), Failure("Horoscope reading not found for month/day/sign.")) << "no leap day";
}

TEST_F(HoroscopePlayerTest, EachNewDayIsShownOnceAndRestartsTheMovie) {
  Open(DataFile(true));
  Movie().calls.clear();
  Command("tomorrow");
  Command("tomorrow");
  // The second "tomorrow" lands on the day already shown, so it sends nothing and does not restart
  // the movie, though it is still traced.
  EXPECT_EQ(Movie().calls,
            (std::vector<std::string>{"SetVariable vs_Reading=" + Reading(12, 17, 4),
                                      "SetVariable vs_Title=Stars Reading for Thursday, December 17",
                                      "Rewind", "Play"}));
  EXPECT_EQ(Traces("cVistlePlayer_Horoscope::OnFSCommand"),
            (std::vector<std::string>{"cVistlePlayer_Horoscope::OnFSCommand, command=tomorrow, args=",
                                      "cVistlePlayer_Horoscope::OnFSCommand, command=tomorrow, args="}));
}

// Each case damages one field of a good file, loads it, and checks the text shown in place of the
// reading.
TEST_F(HoroscopePlayerTest, EveryLookupFailureBecomesTheShownText) {
  const std::string good = DataFile(true);
  // The entry for this day and sign holds a 4-byte offset followed by a 4-byte length.
  const std::size_t entry = HoroscopeEntryOffset(12, 16, 4);
  auto changed = [&](const std::function<void(std::string&)>& change) {
    std::string bytes = good;
    change(bytes);
    return bytes;
  };
  std::int32_t offset = 0;
  // The offset is read in host byte order, which matches the little-endian bytes PutInt32 writes
  // only on little-endian machines.
  std::memcpy(&offset, good.data() + entry, 4);
  struct Case {
    const char* name;
    std::string data;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"format mark 28", changed([](std::string& b) { PutInt32(b, 0, 28); }),
       Failure("File is corrupt.")},
      {"missing entry", changed([&](std::string& b) { PutInt32(b, entry, 0); }),
       Failure("Horoscope reading not found for month/day/sign.")},
      {"zero length", changed([&](std::string& b) { PutInt32(b, entry + 4, 0); }),
       Failure("Horoscope reading not found for month/day/sign.")},
      {"truncated header", good.substr(0, 35715), Failure(ErrorText(ERR_EOF))},
      {"offset past the end",
       changed([&](std::string& b) { PutInt32(b, entry, static_cast<std::int32_t>(b.size())); }),
       Failure("File is corrupt.")},
      {"negative offset", changed([&](std::string& b) { PutInt32(b, entry, -8); }),
       Failure("File is corrupt.")},
      {"length of 2 GiB", changed([&](std::string& b) { PutInt32(b, entry + 4, 0x7FFFFFFF); }),
       Failure("File is corrupt.")},
      {"reading without a NUL",
       changed([&](std::string& b) {
         // With a length of 7, the seven bytes are replaced and the file is cut right after them,
         // so no terminating byte follows the text.
         PutInt32(b, entry + 4, 7);
         b.replace(static_cast<std::size_t>(offset), 7, "NoNulXY");
         b.resize(static_cast<std::size_t>(offset) + 7);
       }),
       "NoNulXY"},
  };
  for (const Case& c : cases) {
    Open(c.data);
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
  // Every case except the NUL-less reading leaves an error trace, so the count is one less than
  // the cases.
  EXPECT_EQ(Traces("Error reading Stars").size(), cases.size() - 1);
}

TEST_F(HoroscopePlayerTest, ASignOutsideTheTableAndAModuleWithoutItsDataFileAreShownAsErrors) {
  AddModule(2, "NoData", {}, [](VistleRecord& r) {
    r.data.baseId = 10;
    r.data.playerType = 100;
  });
  settings_->sign = 12;
  Open(DataFile(true));
  EXPECT_EQ(Shown(), Failure("Horoscope reading not found for month/day/sign."));
  settings_->sign = 4;
  // Switching to a module with no files shows the missing-data-file text instead of throwing.
  player_->Switch(Record(2));
  EXPECT_EQ(Shown(), Failure("Duzaredazu data file is missing."));
}

// ChangeSign reads the movie's three variables and stores numbers only: "2" becomes 2, while "x12"
// and "Leo" become 0. need-sign stays as loaded, and the new sign 0 gets a fresh reading and a
// movie restart.
TEST_F(HoroscopePlayerTest, ChangeSignStoresWhatTheMovieSetNumbersOnly) {
  Open(DataFile(true));
  Movie().variables["vs_BirthMonth"] = "2";
  Movie().variables["vs_BirthDay"] = "x12";
  Movie().variables["vs_Sign"] = "Leo";
  Movie().calls.clear();
  Command("ChangeSign");
  EXPECT_EQ(settings_->birthMonth, 2);
  EXPECT_EQ(settings_->birthDay, 0);
  EXPECT_EQ(settings_->sign, 0);
  EXPECT_EQ(settings_->needSign, 0);  // as loaded: not the player's to change
  EXPECT_EQ(Movie().calls,
            (std::vector<std::string>{"SetVariable vs_NeedSign=0",
                                      "SetVariable vs_Reading=" + Reading(12, 16, 0),
                                      "SetVariable vs_Title=Stars Reading for Wednesday, December 16",
                                      "Rewind", "Play"}));
  cRegistry stored;
  // The values are also written to the registry under the settings key, not just kept in memory.
  ASSERT_TRUE(stored.OpenKey(registry::Root::CurrentUser, settings_->registryKey));
  EXPECT_EQ(stored.ReadInteger("BirthMonth"), 2u);
  EXPECT_EQ(stored.ReadInteger("BirthDay"), 0u);
  EXPECT_EQ(stored.ReadInteger("Sign"), 0u);
}

TEST_F(HoroscopePlayerTest, ChangeSignReadsWholeNumbersOnly) {
  struct Case {
    const char* text;
    std::int32_t sign;
  };
  Open(DataFile(true));
  // Leading space and a sign are accepted, but a trailing space, an empty string, hex, or a value
  // beyond int32 all give 0.
  for (const Case& c : {Case{"11", 11}, Case{" 7", 7}, Case{"+3", 3}, Case{"-1", -1},
                        Case{"5 ", 0}, Case{"", 0}, Case{"0x5", 0}, Case{"99999999999", 0}}) {
    Movie().variables["vs_Sign"] = c.text;
    Command("changesign");
    EXPECT_EQ(settings_->sign, c.sign) << '"' << c.text << '"';
  }
}

// SEARCH posts code 1000 with a pointer to the text, and the player keeps the text so that pointer
// stays valid after the post.
TEST_F(HoroscopePlayerTest, SearchHandsTheTextToTheWindowAndKeepsIt) {
  Open(DataFile(true));
  Command("SEARCH", "taurus love");
  const auto posted = host_.Take(0);
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->first, 1000);
  EXPECT_STREQ(reinterpret_cast<const char*>(posted->second), "taurus love");
  EXPECT_EQ(player_->SearchText(), "taurus love");

  // This player has no host window, so its search is neither posted nor kept; its movie is now the
  // newest one.
  cVistlePlayer_Horoscope unhosted(2, Index(), 3, nullptr, &parent_);
  unhosted.Open(Record(1));
  ASSERT_TRUE(Movie().RaiseFSCommand("search", "nothing"));
  EXPECT_EQ(unhosted.SearchText(), "");
}

TEST_F(HoroscopePlayerTest, OtherCommandsReachTheMoviePlayer) {
  Open(DataFile(true));
  Command("QUIT", "");
  const auto posted = host_.Take(0);
  ASSERT_TRUE(posted);
  EXPECT_EQ(*posted, (std::pair<int, std::intptr_t>{4, 0}));
  // Commands the horoscope player does not handle are passed on to the base movie player, which
  // posts quit as code 4.
  EXPECT_EQ(Traces("cVistlePlayer"),
            (std::vector<std::string>{"cVistlePlayer::EventHandler_OnFSCommand, command=QUIT, args=",
                                      "cVistlePlayer_Horoscope::OnFSCommand, command=QUIT, args=",
                                      "cVistlePlayer::OnFSCommand, command=QUIT, args="}));
}

TEST_F(HoroscopePlayerTest, TheShownDayStaysAcrossSwitch) {
  Open(DataFile(true));
  Command("yesterday");
  // The day moved by "yesterday" is kept when Switch reloads the same module.
  player_->Switch(Record(1));
  EXPECT_EQ(Shown(), Reading(12, 15, 4));
}

}  // namespace
