// The player base: loading the main and base modules, switching, keys and the end notification.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fakes/fake_notify.h"
#include "foundation/file_finder.h"
#include "engine/manager_fixture.h"
#include "engine/test_player.h"

namespace {

class PlayerTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // Main 1 and 2 play on base 10; 3 has no base; 4 names a base that does not exist.
    AddModule(1, "Main", 10, {{2, 0x41, "main command"}});
    AddModule(2, "Second", 10);
    AddModule(3, "Alone", -1);
    AddModule(4, "Orphan", 99);
    AddModule(10, "Base", -1, {{2, 0x41, "base command"}, {1, 0x42, ""}});
    // The data pak is opened only after all five records are stored, so the index reads them; here
    // it is a cVistleIndex, not the cPakOps of the players fixture.
    pak_ = std::make_unique<cPakFile>(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB,
                                      PAK_READ_WRITE);
    index_ = std::make_unique<cVistleIndex>(pak_.get(), true);
    // The 5 and finish code 3 come back as the end notification (3, 5); no parent control is
    // given.
    player_ = std::make_unique<TestPlayer>(2, 5, *index_, 3, &host_, nullptr);
  }
  void TearDown() override {
    // The player goes first, before the index it reads.
    player_.reset();
    index_.reset();
    pak_.reset();
    ManagerFixture::TearDown();
  }
  void AddModule(std::int32_t id, const std::string& name, std::int32_t baseId,
                 const std::vector<TestKey>& keys = {}) {
    // A base id of -1 means no base, as module 3 shows.
    AddRecord({id, name.c_str()}, [&](VistleRecord& r) { r.data.baseId = baseId; });
    WriteModule(name + ".pak", {{name + ".html", name}}, keys);
  }
  VistleRecord* Record(std::int32_t id) {
    // Each call loads a new copy of the record, so the same id twice gives two different pointers.
    records_.push_back(index_->LoadRecord(id));
    return records_.back().get();
  }
  // Catches only std::runtime_error, so any other exception still fails the test.
  std::string Error(const std::function<void()>& action) {
    try {
      action();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no error";
  }

  FakeNotifyTarget host_;
  std::unique_ptr<cPakFile> pak_;
  std::unique_ptr<cVistleIndex> index_;
  std::vector<RecordPtr> records_;  // lent to the player, as the manager's channels do
  std::unique_ptr<TestPlayer> player_;
};

TEST_F(PlayerTest, OpenLoadsTheMainModuleWithItsBaseAndExtractsBoth) {
  player_->Open(Record(1));
  EXPECT_EQ(player_->GetMainRecord()->name.str(), "Main");
  ASSERT_NE(player_->GetBaseRecord(), nullptr);
  EXPECT_EQ(player_->GetBaseRecord()->name.str(), "Base");
  EXPECT_TRUE(FileExists(ContentPath("Main.html")));
  EXPECT_TRUE(FileExists(ContentPath("Base.html")));
  EXPECT_EQ(player_->loads, 1);
  // Destroying the player deletes both extracted files.
  player_.reset();
  EXPECT_FALSE(FileExists(ContentPath("Main.html")));
  EXPECT_FALSE(FileExists(ContentPath("Base.html")));
}

TEST_F(PlayerTest, SwitchKeepsWhatIsAlreadyLoaded) {
  player_->Open(Record(1));
  cVistleContent* main = player_->MainContent();
  cVistleContent* base = player_->BaseContent();
  player_->Switch(Record(1));  // same id: nothing reloaded, the held record stays
  EXPECT_EQ(player_->MainContent(), main);
  EXPECT_EQ(player_->BaseContent(), base);
  EXPECT_EQ(player_->GetMainRecord(), records_[0].get());
  // loads still rises to 2, so it counts each load pass rather than each module actually reloaded.
  EXPECT_EQ(player_->loads, 2);
  player_->Switch(Record(2));  // another module on the same base: the base stays
  EXPECT_EQ(player_->GetMainRecord()->name.str(), "Second");
  EXPECT_EQ(player_->BaseContent(), base);
  // The replaced main module's file is removed and the new one extracted.
  EXPECT_FALSE(FileExists(ContentPath("Main.html")));
  EXPECT_TRUE(FileExists(ContentPath("Second.html")));
  player_->Switch(Record(3));  // no base at all
  EXPECT_EQ(player_->GetBaseRecord(), nullptr);
  EXPECT_EQ(player_->BaseContent(), nullptr);
  EXPECT_FALSE(FileExists(ContentPath("Base.html")));
}

TEST_F(PlayerTest, LoadFailures) {
  // Orphan names base 99, which has no record, so Open fails.
  EXPECT_EQ(Error([&] { player_->Open(Record(4)); }), "Base movie not found for Orphan.");
  VistleRecord* demanding = Record(3);
  demanding->data.requiredVersion = 7;
  EXPECT_EQ(Error([&] { player_->Open(demanding); }), "Alone needs a newer player.");
  // Open stores the record before the version check, so a failed check leaves it held with no
  // content; 7 is refused here and 1 accepted below.
  EXPECT_EQ(player_->GetMainRecord(), demanding);  // stored, but nothing loaded
  EXPECT_EQ(player_->MainContent(), nullptr);
  demanding->data.requiredVersion = 1;  // the check runs again on the next load
  player_->Open(demanding);
  EXPECT_NE(player_->MainContent(), nullptr);
}

TEST_F(PlayerTest, KeysAskTheMainModuleFirst) {
  player_->Open(Record(1));
  EXPECT_TRUE(player_->HasKeyBindings());
  char command[KEY_COMMAND_SIZE] = "";
  // The main module's binding for 0x41 wins over the base's, returning its kind 2 and command;
  // 0x42 is bound only in the base and returns 1; 0x43 is unbound and returns 0.
  EXPECT_EQ(player_->HandleKey(0x41, command), 2);
  EXPECT_STREQ(command, "main command");
  EXPECT_EQ(player_->HandleKey(0x42, command), 1);
  EXPECT_EQ(player_->HandleKey(0x43, command), 0);
  player_->Switch(Record(3));
  // Alone has no keys and no base, so nothing is bound.
  EXPECT_FALSE(player_->HasKeyBindings());
  EXPECT_EQ(player_->HandleKey(0x41, command), 0);
}

TEST_F(PlayerTest, TheEndIsPostedOnlyWithAHostAndAFinishCode) {
  struct Case {
    bool host;
    std::int32_t finishCode;
    bool posted;
  };
  // A host with finish code 3 posts (3, 5); without a host, or with finish code 0, nothing is
  // posted.
  for (const Case& c : {Case{true, 3, true}, Case{false, 3, false}, Case{true, 0, false}}) {
    TestPlayer player(2, 5, *index_, c.finishCode, c.host ? &host_ : nullptr, nullptr);
    player.NotifyFinished();
    // Each case takes its message, so host_ is empty when the next case begins.
    const auto posted = host_.Take(0);
    ASSERT_EQ(posted.has_value(), c.posted);
    if (posted) {
      EXPECT_EQ(posted->first, 3);
      EXPECT_EQ(posted->second, 5);
    }
  }
}

}  // namespace
