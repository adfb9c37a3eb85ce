// PlayNext and the channel operations, with test players.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/vistle_manager.h"
#include "fakes/fake_notify.h"
#include "fakes/fake_system_query.h"
#include "engine/manager_fixture.h"
#include "engine/test_player.h"

namespace {

// Records here default to channel 0; each PlayNext builds players through players_, which records
// every one it creates.
class ChannelsTest : public ManagerFixture {
 protected:
  // A regular module of channel 0 with its module file in the content folder.
  void AddModule(std::int32_t id, const char* name, std::uint32_t playerType,
                 const std::vector<TestKey>& keys = {}) {
    // For example, "Movie" gives the record "Movie", the pak "Movie.pak" and the file
    // "Movie.html".
    AddRecord({id, name}, [&](VistleRecord& r) { r.data.playerType = playerType; });
    WriteModule(std::string(name) + ".pak", {{std::string(name) + ".html", "<p>"}}, keys);
  }
  // Turns PlayNext on channel 0 into one string: the runtime_error text, or "no error", so that
  // failures compare by equality.
  std::string PlayNextError(cVistleManager& manager) {
    try {
      manager.PlayNext(0, &host_, nullptr, true, 0);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no error";
  }
  FakeSystemQuery system_;
  TestPlayerFactory players_;
  FakeNotifyTarget host_;
};

// One player handles both plays: it is loaded and rewound each time, started at 0 and then at 1,
// and switched once. The manager keeps the same main record object rather than making a new one.
TEST_F(ChannelsTest, TheSameModuleAgainKeepsItsRecordAndSwitchesThePlayer) {
  AddModule(1, "Movie", 2);
  cVistleManager manager(false);
  manager.PlayNext(0, &host_, nullptr, true, 0);
  VistleRecord* first = manager.GetPlayer(0)->GetMainRecord();
  manager.PlayNext(0, &host_, nullptr, true, 0);
  ASSERT_EQ(players_.created.size(), 1u);
  TestPlayer* player = players_.created[0];
  EXPECT_EQ(player->switches, 1);
  EXPECT_EQ(player->loads, 2);
  EXPECT_EQ(player->rewinds, 2);
  EXPECT_EQ(player->starts, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(manager.GetPlayer(0)->GetMainRecord(), first);
  manager.ReleaseChannels();
  EXPECT_EQ(manager.GetPlayer(0), nullptr);
}

// A different module with the same player type 4 reuses the one player, which then holds "Two" as
// its main record.
TEST_F(ChannelsTest, ANewModuleOfTheSameTypeReusesThePlayer) {
  AddModule(1, "One", 4);
  AddModule(2, "Two", 4);
  cVistleManager manager(false);
  manager.PlayNext(0, &host_, nullptr, true, 0);
  manager.PlayNext(0, &host_, nullptr, true, 0);
  ASSERT_EQ(players_.created.size(), 1u);
  EXPECT_EQ(manager.GetPlayer(0)->GetMainRecord()->name.str(), "Two");
  manager.ReleaseChannels();
}

// With player type 0, three plays create three players; the player on the channel then reports
// type 1.
TEST_F(ChannelsTest, NativeModulesGetANewPlayerEachTime) {
  AddModule(1, "Picture", 0);
  cVistleManager manager(false);
  for (int i = 0; i < 3; ++i) manager.PlayNext(0, &host_, nullptr, true, 0);
  EXPECT_EQ(players_.created.size(), 3u);
  EXPECT_EQ(manager.GetPlayer(0)->GetType(), 1);
  manager.ReleaseChannels();
}

// Types 3 and 5 have their own messages, while any other type gets "Unknown player type" with the
// number printed unsigned (4294967295, not -1). In each case the channel is left with no player.
TEST_F(ChannelsTest, PlayerTypesThatCannotBeCreated) {
  struct Case {
    std::uint32_t type;
    const char* message;
  };
  const Case cases[] = {
      {3, "PowerPoint Player is not currently implemented."},
      {5, "Windows Media Player is not currently implemented."},
      {6, "Unknown player type: 6"},
      {100, "Unknown player type: 100"},
      {4294967295u, "Unknown player type: 4294967295"},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case, so the previous case's record and pak are gone.
    TearDown();
    SetUp();
    AddModule(1, "Odd", c.type);
    cVistleManager manager(false);
    EXPECT_EQ(PlayNextError(manager), c.message);
    EXPECT_EQ(manager.GetPlayer(0), nullptr);
    manager.ReleaseChannels();
  }
}

TEST_F(ChannelsTest, NothingEligibleFails) {
  // The only record has FLAG_INSTALLED but not FLAG_ENABLED, and PlayNext throws.
  AddRecord({1, "Disabled", KIND_REGULAR, FLAG_INSTALLED});
  cVistleManager manager(false);
  EXPECT_EQ(PlayNextError(manager), "No content items are available.");
}

TEST_F(ChannelsTest, AFailedOpenKeepsTheRecordAndThePlayer) {
  AddModule(1, "Demanding", 2);
  // A channelMask of 0x02 keeps "Other" off channel 0, so "Demanding" is the only candidate there.
  AddRecord({2, "Other"}, [](VistleRecord& r) { r.data.channelMask = 0x02; });
  ChangeRecord(1, [](VistleRecord& r) { r.data.requiredVersion = 9; });
  cVistleManager manager(false);
  // The failed open still leaves the player on the channel with "Demanding" as its main record.
  EXPECT_EQ(PlayNextError(manager), "Demanding needs a newer player.");
  ASSERT_NE(manager.GetPlayer(0), nullptr);
  EXPECT_EQ(manager.GetPlayer(0)->GetMainRecord()->name.str(), "Demanding");
  manager.ReleaseChannels();
}

TEST_F(ChannelsTest, KeysGoToTheFirstChannelThatAnswers) {
  AddModule(1, "Plain", 2);
  AddModule(2, "Keys", 2, {{2, 0x70, "run me"}});
  // A channelMask of 0x04 puts "Keys" on channel 2, the channel the second PlayNext plays.
  ChangeRecord(2, [](VistleRecord& r) { r.data.channelMask = 0x04; });
  cVistleManager manager(false);
  manager.PlayNext(0, &host_, nullptr, true, 0);
  manager.PlayNext(2, &host_, nullptr, true, 0);
  EXPECT_TRUE(players_.created[0]->lastInteractive);
  EXPECT_FALSE(players_.created[1]->lastInteractive);  // key bindings: not interactive
  char command[KEY_COMMAND_SIZE] = "untouched";
  int channel = -1;
  // An unbound key returns 0 and leaves the buffer as it was.
  EXPECT_EQ(manager.HandleKey(0x71, command, &channel), 0);
  EXPECT_STREQ(command, "untouched");
  // The return value is the binding's kind (2); the channel that answered comes back through the
  // pointer.
  EXPECT_EQ(manager.HandleKey(0x70, command, &channel), 2);
  EXPECT_STREQ(command, "run me");
  EXPECT_EQ(channel, 2);
  // Forces interactivity on all channels, including the one held back by its key bindings.
  manager.SetInteractive(true);
  EXPECT_TRUE(players_.created[1]->lastInteractive);
  manager.ReleaseChannels();
}

}  // namespace
