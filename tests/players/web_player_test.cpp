// The web-page player: its own page, the links followed out of it, its show time and the
// browser version it offers.
#include <gtest/gtest.h>

#include "foundation/registry.h"
#include "players/players_fixture.h"
#include "players/vistle_player_internet_explorer.h"

namespace {

// Each test gets two modules in the fixture's index. Record 1 is a page with one link and a
// duration of 5000 ms, and record 2 is a plain page with no duration set. Players are built on
// demand by NewPlayer.
class WebPlayerTest : public PlayersFixture {
 protected:
  // The player goes before the index it reads.
  void TearDown() override {
    player_.reset();
    PlayersFixture::TearDown();
  }
  void SetUp() override {
    PlayersFixture::SetUp();
    // The space in the file name reaches the browser percent-encoded, as "page%20one.html" in the
    // first test's expected address.
    AddModule(1, "Page", {{{"page one.html", "<a href='https://example.org/'>x</a>"}}},
              [](VistleRecord& r) { r.data.duration = 5000; });
    // No duration is set here, so this record exercises the 30000 ms fallback in the show-time
    // test.
    AddModule(2, "Endless", {{{"endless.html", "<p>endless</p>"}}});
  }
  // The 6 and 3 passed here come back as the (3, 6) pair the player posts to host_ when its time
  // is up. Calling this again replaces the earlier player, and Browser() then refers to the new
  // player's control because it takes the last one created.
  cVistlePlayer_InternetExplorer& NewPlayer() {
    player_ = std::make_unique<cVistlePlayer_InternetExplorer>(6, Index(), 3, &host_, &parent_);
    return *player_;
  }
  FakeBrowserControl& Browser() { return *web_.browsers.back(); }
  // The write must return 0, and nothing removes the value before the test ends, so every later
  // check in the same test sees the pin.
  void PinVersion(const std::string& version) {
    cRegistry key;
    ASSERT_TRUE(key.CreateKey(registry::Root::LocalMachine, "Software\\Microsoft\\Internet Explorer"));
    ASSERT_EQ(key.WriteString("Version", version), 0u);
  }
  // Flushes first so that clicks the index still holds reach the record that is loaded.
  std::uint32_t StoredClicks(std::int32_t id) {
    Index().FlushCounters();
    return Index().LoadRecord(id)->data.totalClicks;
  }

  std::unique_ptr<cVistlePlayer_InternetExplorer> player_;
};

// RaiseBeforeNavigate returns whether the player cancelled, and only the load of the page's own
// file passes. Each of the seven later addresses is cancelled and counted.
TEST_F(WebPlayerTest, ThePagesOwnNavigationPassesAndEveryLaterOneIsCountedAndCancelled) {
  NewPlayer().Open(Record(1));
  ASSERT_EQ(Browser().navigated,
            std::vector<std::string>{"file://" + ContentPath("page%20one.html")});
  EXPECT_EQ(web_.parents, std::vector<platform::Control*>{&parent_});
  EXPECT_FALSE(Browser().RaiseBeforeNavigate(Browser().navigated[0]));
  struct Case {
    const char* address;
    bool opened;
  };
  // Only addresses with an http or https scheme, in any letter case, reach the shell; "httpx"
  // shows that a matching prefix is not enough.
  const Case cases[] = {
      {"https://example.org/link", true},
      {"HTTP://example.org/redirect", true},  // the page moving on by itself after loading
      {"file:///etc/passwd", false},
      {"file:", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"httpx://example.org/", false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_TRUE(Browser().RaiseBeforeNavigate(c.address)) << c.address;
    if (c.opened) expected.push_back(c.address);
  }
  EXPECT_EQ(shell_.opened, expected);
  // Seven clicks: every cancelled address counts, opened or not, while the let-through load does
  // not.
  EXPECT_EQ(StoredClicks(1), std::size(cases));
  // The handler also runs for the let-through load, so 7 + 1 = 8 traces.
  EXPECT_EQ(Traces("cVistlePlayer_InternetExplorer::OnBeforeNavigate2").size(),
            std::size(cases) + 1);
}

// Switch loads record 2, and its own load goes through once again. The next address is cancelled
// and its click is stored against record 2, not record 1.
TEST_F(WebPlayerTest, ANewPageIsLetThroughOnceAfterEachLoad) {
  NewPlayer().Open(Record(1));
  EXPECT_FALSE(Browser().RaiseBeforeNavigate(Browser().navigated[0]));
  player_->Switch(Record(2));
  ASSERT_EQ(Browser().navigated.size(), 2u);
  EXPECT_FALSE(Browser().RaiseBeforeNavigate(Browser().navigated[1]));
  EXPECT_TRUE(Browser().RaiseBeforeNavigate("https://example.org/"));
  EXPECT_EQ(StoredClicks(2), 1u);
}

// Record 1 keeps its 5000 ms duration and record 2 falls back to 30000 ms. One millisecond early
// nothing is posted, and at the exact time a single (3, 6) message is posted. A further 60000 ms
// posts nothing more.
TEST_F(WebPlayerTest, ThePageIsShownForItsDurationOrThirtySeconds) {
  struct Case {
    std::int32_t id;
    unsigned shown;
  };
  for (const Case& c : {Case{1, 5000}, Case{2, 30000}}) {
    NewPlayer().Open(Record(c.id));
    player_->Start(0, 0, false);
    timers_.Advance(c.shown - 1);
    EXPECT_EQ(host_.Pending(), 0u);
    player_->SetHold(true);  // the hold does not keep a page
    timers_.Advance(1);
    const auto posted = host_.Take(0);
    ASSERT_TRUE(posted) << c.id;
    EXPECT_EQ(*posted, (std::pair<int, std::intptr_t>{3, 6}));
    timers_.Advance(60000);
    EXPECT_EQ(host_.Pending(), 0u);
  }
}

TEST_F(WebPlayerTest, TheBrowserTakesInputOnlyWhenInteractive) {
  NewPlayer().Open(Record(1));
  EXPECT_EQ(player_->GetType(), 4);
  EXPECT_EQ(player_->GetControl(), &Browser());
  player_->SetInteractive(false);
  EXPECT_FALSE(Browser().enabled);
  player_->SetInteractive(true);
  EXPECT_TRUE(Browser().enabled);
}

// With nothing pinned, requirements up to 11 pass and 12 fails. "6.0.2800.1106" passes 5 but not
// 7, and "5.50.4807.2300" passes 5. The null cases must come first because each pin stays in the
// registry for the rest of the loop.
TEST_F(WebPlayerTest, TheWebEngineOffersBrowserVersionElevenUnlessAVersionIsPinned) {
  struct Case {
    const char* pinned;  // null: nothing pinned
    std::uint32_t required;
    bool passes;
  };
  const Case cases[] = {
      {nullptr, 4, true},          {nullptr, 6, true},         {nullptr, 11, true},
      {nullptr, 12, false},        {"6.0.2800.1106", 5, true}, {"6.0.2800.1106", 7, false},
      {"5.50.4807.2300", 5, true}, {" 5", 6, false},           {"", 0, true},
      {"", 4, false},              {"beta", 1, false},
  };
  // One player and one record serve every case; only requiredVersion changes between checks.
  NewPlayer();
  VistleRecord* record = Record(1);
  for (const Case& c : cases) {
    if (c.pinned) PinVersion(c.pinned);
    record->data.requiredVersion = c.required;
    EXPECT_EQ(player_->CheckRequirements(record), c.passes)
        << (c.pinned ? c.pinned : "(none)") << " for " << c.required;
  }
  // The last pin ("beta") is still in place, so requirement 7 fails and Open throws the
  // requirement message, which Error returns.
  record->data.requiredVersion = 7;
  EXPECT_EQ(Error([&] { player_->Open(record); }),
            "This screensaver requires the WebKitGTK web engine version 7 or better. ");
  // Without a record the message names version 4.
  EXPECT_EQ(player_->GetRequirementMessage(nullptr),
            "This screensaver requires the WebKitGTK web engine version 4 or better. ");
}

// web_.fail makes creating the browser control fail, so the constructor itself throws.
TEST_F(WebPlayerTest, WithoutABrowserControlConstructionNamesTheWebEngine) {
  web_.fail = true;
  EXPECT_EQ(Error([&] { NewPlayer(); }), "This screensaver requires the WebKitGTK web engine.");
}

}  // namespace
