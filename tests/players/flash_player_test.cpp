// The movie player: what the movie is told, in order, its end, its commands and its needs.
#include <gtest/gtest.h>

#include "fakes/fake_clock.h"
#include "players/players_fixture.h"
#include "players/vistle_player_flash.h"

namespace {

// Module data comes from the shared players fixture. The player under test lives in player_, so
// the fixture can destroy it first.
class FlashPlayerTest : public PlayersFixture {
 protected:
  // The player goes before the index it reads.
  void TearDown() override {
    // The player is reset before the fixture's own TearDown, because the index it reads goes away
    // there.
    player_.reset();
    PlayersFixture::TearDown();
  }
  void SetUp() override {
    PlayersFixture::SetUp();
    // Main 1 plays on base 10; main 2 has no base.
    AddModule(10, "Base",
              {{{"movie.html", "<p>base</p>"}, {"logo.png", "png"}},
               {{"vs_Text", "Base text"}, {"", "nameless"}, {"vs_Both", "from base"}}});
    // The variable lists hold two traps: a nameless variable in the base, and vs_Both in both
    // modules with different values.
    AddModule(1, "Main",
              {{{"main.txt", "main"}},
               {{"vs_Line", "a\nb"}, {"vs_Crlf", "c\r\nd\n"}, {"vs_Both", "from main"},
                {"vs_Empty", ""}}},
              [](VistleRecord& r) {
                r.data.baseId = 10;
                // 4000000000 is larger than any int32, so vs_Duration checks that the value is
                // passed on unsigned.
                r.data.duration = 4000000000u;
              });
    AddModule(2, "Alone", {{{"alone.html", "<p>alone</p>"}}, {{"vs_Text", "alone"}}});
  }
  cVistlePlayer_Flash& NewPlayer(platform::NotifyTarget* host = nullptr) {
    // Each call replaces player_ and destroys any earlier player. The first argument, 5, is the
    // channel that traces and end notifications carry.
    player_ = std::make_unique<cVistlePlayer_Flash>(5, Index(), 3, host ? host : &host_, &parent_);
    return *player_;
  }
  // This is the most recently created fake movie, which is the one the newest player made.
  FakeMovieControl& Movie() { return *web_.movies.back(); }

  // The fixed time is the last millisecond of its day, so Start still reports that day's year,
  // month and day.
  FakeClock clock_{FromParts(2026, 3, 9, 23, 59, 59, 999)};
  std::unique_ptr<cVistlePlayer_Flash> player_;
};

// The constructor alone must create one movie in parent_, leave it disabled, and create a 200 ms
// end-check timer that is not yet running.
TEST_F(FlashPlayerTest, ConstructionFillsTheParentWithADisabledMovieAndAStoppedEndTimer) {
  NewPlayer();
  ASSERT_EQ(web_.parents.size(), 1u);
  EXPECT_EQ(web_.parents[0], &parent_);
  EXPECT_FALSE(Movie().enabled);
  EXPECT_EQ(player_->GetControl(), &Movie());
  EXPECT_EQ(player_->GetType(), 2);
  EXPECT_FALSE(LastTimer().Enabled());
  EXPECT_EQ(LastTimer().Interval(), 200u);
}

// Open loads the base's first file, then sends base files, main files, base variables and main
// variables. The nameless variable is skipped. LF characters are removed but CR is kept, so
// "c\r\nd\n" becomes "c\rd". The duplicate vs_Both goes out twice, with main's value last, and an
// empty value is still sent.
TEST_F(FlashPlayerTest, AModuleWithABaseGetsBothModulesFilesAndVariablesInOrder) {
  NewPlayer().Open(Record(1));
  const std::vector<std::string> expected = {
      "LoadMovie 0 " + ContentPath("movie.html"),
      "SetVariable vs_BaseFile1=" + ContentPath("movie.html"),
      "SetVariable vs_BaseFile2=" + ContentPath("logo.png"),
      "SetVariable vs_MainFile1=" + ContentPath("main.txt"),
      "SetVariable vs_Text=Base text",
      "SetVariable vs_Both=from base",
      "SetVariable vs_Line=ab",
      "SetVariable vs_Crlf=c\rd",
      "SetVariable vs_Both=from main",
      "SetVariable vs_Empty=",
  };
  std::vector<std::string> calls = Movie().calls;
  // The first recorded call comes from construction, not Open, so it is dropped before comparing.
  calls.erase(calls.begin());  // the construction's SetEnabled 0
  EXPECT_EQ(calls, expected);
  // Each variable is also traced, with a full stop after the value, in the same order.
  EXPECT_EQ(Traces("SetVariable: vs_"),
            (std::vector<std::string>{
                "SetVariable: vs_BaseFile1=" + ContentPath("movie.html") + ".",
                "SetVariable: vs_BaseFile2=" + ContentPath("logo.png") + ".",
                "SetVariable: vs_MainFile1=" + ContentPath("main.txt") + ".",
                "SetVariable: vs_Text=Base text.", "SetVariable: vs_Both=from base.",
                "SetVariable: vs_Line=ab.", "SetVariable: vs_Crlf=c\rd.",
                "SetVariable: vs_Both=from main.", "SetVariable: vs_Empty=."}));
}

// With no base, the module's own first file is both the loaded movie and vs_MainFile1.
TEST_F(FlashPlayerTest, AModuleWithoutABasePlaysItsOwnFirstFile) {
  NewPlayer().Open(Record(2));
  EXPECT_EQ(Movie().CallsStartingWith("LoadMovie"),
            std::vector<std::string>{"LoadMovie 0 " + ContentPath("alone.html")});
  EXPECT_TRUE(Movie().CallsStartingWith("SetVariable vs_BaseFile").empty());
  EXPECT_EQ(Movie().variables["vs_MainFile1"], ContentPath("alone.html"));
}

TEST_F(FlashPlayerTest, StartTellsTheMovieItsRunInOrderAndPlaysIt) {
  {
    // The edition is written to the ops pak in its own scope, so the pak is closed before any
    // player reads it.
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, true);
    ops.GetOps().Record().edition = 3;
    ops.GetOps().Save();
  }
  struct Case {
    std::uint8_t sound;
    bool interactive;
    const char* soundText;
  };
  // The sound value is sent as given only in some cases: 1 goes out as "0", while 0 and 2 pass
  // through unchanged.
  for (const Case& c : {Case{0, false, "0"}, Case{1, true, "0"}, Case{2, false, "2"}}) {
    NewPlayer().Open(Record(1));
    Movie().calls.clear();
    // A negative run count of -7 is passed through unchanged as vs_RunCount.
    player_->Start(-7, c.sound, c.interactive);
    const std::string interactive = c.interactive ? "1" : "0";
    std::vector<std::string> expected = {
        "SetVariable vs_RunCount=-7",     "SetVariable vs_Duration=4000000000",
        "SetVariable vs_Year=2026",       "SetVariable vs_Month=3",
        "SetVariable vs_Day=9",           std::string("SetVariable vs_Sound=") + c.soundText,
        "SetVariable vs_Interactive=" + interactive, "SetVariable vs_Edition=3",
        "SetLoop 0",                      "Play",
        "SetEnabled " + interactive,
    };
    // Focus is given only when the movie is interactive, after it has been enabled.
    if (c.interactive) expected.push_back("SetFocus");
    EXPECT_EQ(Movie().calls, expected) << int(c.sound);
    EXPECT_TRUE(LastTimer().Enabled());
  }
  const std::vector<std::string> traces = Traces("SetVariable: vs_");
  // Only the last Start's eight variables are compared, so this checks the sound-2,
  // non-interactive case.
  const std::vector<std::string> last(traces.end() - 8, traces.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      "SetVariable: vs_RunCount=-7.", "SetVariable: vs_Duration=4000000000.",
                      "SetVariable: vs_Year=2026.", "SetVariable: vs_Month=3.",
                      "SetVariable: vs_Day=9.", "SetVariable: vs_Sound=2.",
                      "SetVariable: vs_Interactive=0.", "SetVariable: vs_Edition=3."}));
}

TEST_F(FlashPlayerTest, TurningInteractivityOffRestartsTheMovieAndOnGivesItTheKeys) {
  NewPlayer().Open(Record(2));
  player_->Start(0, 0, true);
  Movie().calls.clear();
  // Turning interactivity off disables the movie first, then restarts it from the start with Stop,
  // Rewind and Play.
  player_->SetInteractive(false);
  EXPECT_EQ(Movie().calls, (std::vector<std::string>{"SetEnabled 0", "SetVariable vs_Interactive=0",
                                                     "Stop", "Rewind", "Play"}));
  Movie().calls.clear();
  player_->SetInteractive(true);
  EXPECT_EQ(Movie().calls, (std::vector<std::string>{"SetEnabled 1", "SetVariable vs_Interactive=1",
                                                     "SetFocus"}));
}

// The end check runs on the 200 ms timer, and the end counts only when the movie has stopped
// playing.
TEST_F(FlashPlayerTest, TheEndIsReportedOnceAndNeverWhileHeld) {
  NewPlayer().Open(Record(2));
  player_->Start(0, 0, false);
  timers_.Advance(1000);
  EXPECT_EQ(host_.Pending(), 0u);  // still playing
  // Hold suppresses only the report; the timer keeps ticking, as the check after the next advance
  // shows.
  player_->SetHold(true);
  Movie().playing = false;
  timers_.Advance(1000);
  EXPECT_EQ(host_.Pending(), 0u);
  EXPECT_TRUE(LastTimer().Enabled());  // the check goes on while held
  player_->SetHold(false);
  // One 200 ms tick after the hold is released is enough to post the end.
  timers_.Advance(200);
  const auto posted = host_.Take(0);
  ASSERT_TRUE(posted);
  // The end is posted as code 3, with the channel 5 given at construction as its argument.
  EXPECT_EQ(*posted, (std::pair<int, std::intptr_t>{3, 5}));
  // Once posted, the timer is stopped, so a later advance cannot post the end again.
  EXPECT_FALSE(LastTimer().Enabled());
  timers_.Advance(1000);
  EXPECT_EQ(host_.Pending(), 0u);
}

TEST_F(FlashPlayerTest, AMovieThatNeverStopsIsNeverReported) {
  NewPlayer().Open(Record(2));
  player_->Start(0, 0, false);
  // Ten minutes of ticks with playing still true leave nothing posted and the timer still running.
  timers_.Advance(600000);
  EXPECT_EQ(host_.Pending(), 0u);
  EXPECT_TRUE(LastTimer().Enabled());
}

TEST_F(FlashPlayerTest, QuitInAnyLetterCaseAsksTheWindowToCloseTheSaver) {
  NewPlayer().Open(Record(2));
  for (const char* command : {"quit", "QUIT", "Quit"}) {
    ASSERT_TRUE(Movie().RaiseFSCommand(command, "now"));
    const auto posted = host_.Take(0);
    ASSERT_TRUE(posted) << command;
    // Quit in any letter case posts code 4 with argument 0 to the host.
    EXPECT_EQ(*posted, (std::pair<int, std::intptr_t>{4, 0}));
  }
  // "quitter" starts with "quit" but posts nothing, so the command must match as a whole word.
  Movie().RaiseFSCommand("quitter", "");
  EXPECT_EQ(host_.Pending(), 0u);
  // Every command is traced twice, first by the event handler and then by OnFSCommand, even when
  // nothing comes of it.
  EXPECT_EQ(Traces("cVistlePlayer::"),
            (std::vector<std::string>{
                "cVistlePlayer::EventHandler_OnFSCommand, command=quit, args=now",
                "cVistlePlayer::OnFSCommand, command=quit, args=now",
                "cVistlePlayer::EventHandler_OnFSCommand, command=QUIT, args=now",
                "cVistlePlayer::OnFSCommand, command=QUIT, args=now",
                "cVistlePlayer::EventHandler_OnFSCommand, command=Quit, args=now",
                "cVistlePlayer::OnFSCommand, command=Quit, args=now",
                "cVistlePlayer::EventHandler_OnFSCommand, command=quitter, args=",
                "cVistlePlayer::OnFSCommand, command=quitter, args="}));
}

TEST_F(FlashPlayerTest, TheMoviesFirstFrameIsTraced) {
  NewPlayer().Open(Record(2));
  ASSERT_TRUE(Movie().RaiseFirstFrame());
  EXPECT_EQ(Traces("cVistlePlayer::EventHandler_OnFirstFrame"),
            (std::vector<std::string>{"cVistlePlayer::EventHandler_OnFirstFrame, channel=5"}));
}

TEST_F(FlashPlayerTest, QuitWithoutAHostWindowDoesNothing) {
  // This player is built with no host window, so a quit command has nowhere to be posted.
  cVistlePlayer_Flash player(5, Index(), 3, nullptr, &parent_);
  player.Open(Record(2));
  EXPECT_TRUE(Movie().RaiseFSCommand("QUIT", ""));
  EXPECT_EQ(host_.Pending(), 0u);
}

// The required version is compared with the detected version shifted down 16 bits: 0x00010000
// meets 1 but not 2.
TEST_F(FlashPlayerTest, AModuleForANewerMovieRuntimeIsRefusedWithTheDetectedVersion) {
  NewPlayer();
  VistleRecord* record = Record(2);
  record->data.requiredVersion = 1;
  EXPECT_TRUE(player_->CheckRequirements(record));
  record->data.requiredVersion = 2;
  EXPECT_EQ(Error([&] { player_->Open(record); }),
            "This screensaver requires saverhost movie runtime version 2 or better. Download the "
            "saverhost movie runtime from https://saverhost.example.org/. Version detected=65536. ");
  // 0x00060005 meets 6 but not 7, since the low 16 bits never add to the major number.
  Movie().version = 0x00060005;  // high minor numbers do not make a major version
  record->data.requiredVersion = 7;
  EXPECT_FALSE(player_->CheckRequirements(record));
  // The message is taken with a null record, and it names version 1 together with the newly
  // detected 393221.
  EXPECT_EQ(player_->GetRequirementMessage(nullptr),
            "This screensaver requires saverhost movie runtime version 1 or better. Download the "
            "saverhost movie runtime from https://saverhost.example.org/. "
            "Version detected=393221. ");
  record->data.requiredVersion = 6;
  EXPECT_TRUE(player_->CheckRequirements(record));
}

// A failed movie control, a missing timer factory and a null parent all end in this same runtime
// message.
TEST_F(FlashPlayerTest, WithoutAMovieControlOrTimersConstructionNamesTheRuntime) {
  const std::string message =
      "This screensaver requires the saverhost movie runtime version 1.0. Download the saverhost "
      "movie runtime from https://saverhost.example.org/.";
  web_.fail = true;
  EXPECT_EQ(Error([&] { NewPlayer(); }), message);
  web_.fail = false;
  platform::SetTimerFactory(nullptr);
  EXPECT_EQ(Error([&] { NewPlayer(); }), message);
  EXPECT_EQ(Error([&] { cVistlePlayer_Flash(5, Index(), 3, &host_, nullptr); }), message);
}

TEST_F(FlashPlayerTest, AModuleWithoutFilesHasNoMovieToPlay) {
  AddModule(3, "Empty", {});
  NewPlayer();
  // A module with no files throws at Open and names itself in the message.
  EXPECT_EQ(Error([&] { player_->Open(Record(3)); }), "Content module Empty has no files.");
}

}  // namespace
