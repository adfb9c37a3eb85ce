// The application manager: its application modules, the search settings and the horoscope player.
#include <gtest/gtest.h>

#include "engine/vistle_manager_app.h"
#include "fakes/fake_notify.h"
#include "fakes/fake_system_query.h"
#include "foundation/file_finder.h"
#include "foundation/registry_store.h"
#include "engine/manager_fixture.h"
#include "engine/test_player.h"

namespace {

using Lines = std::vector<std::string>;

// Used as the edition mask of records that must match the edition 3 that SetUp stores; 0x08 equals
// 1 << 3, while AddAppModule's default mask of 0x01 does not match.
constexpr std::uint32_t kEdition3 = 0x08;

// Each test starts with the ops pak saying edition 3, so the search settings are looked up in a
// "[Settings.3]" section before "[Default]".
class AppManagerTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // Opens the ops pak named in the settings and saves edition 3 before any manager is built, so
    // every manager in these tests reads that edition.
    cPakFile pak(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakOps ops(&pak, true);
    ops.GetOps().Record().edition = 3;
    ops.GetOps().Save();
  }
  // An application module with one file. By default of another edition and not installed, so
  // that the file check at open writes nothing to the download log (which would take the
  // program log back to its default file).
  void AddAppModule(std::int32_t id, const char* name, const std::string& file,
                    const std::string& text, std::uint8_t kind = KIND_APPLICATION,
                    std::uint32_t flags = FLAG_ENABLED, std::uint32_t editionMask = 0x01) {
    // Each module gets its own pak named after its id, for example id 2 gives "app2.pak", so two
    // modules never share one.
    const std::string pak = std::string("app") + std::to_string(id) + ".pak";
    AddRecord({id, name, kind, flags, 1, editionMask, pak.c_str()});
    WriteModule(pak, {{file, text}});
  }
  FakeSystemQuery system_;
};

// Traced cases. First, "[Settings.3]" has a name, so all its values win. Second, its Name is
// empty, so the whole "[Default]" section is used, even its Link and Graphic. Third, there is
// neither that section nor a default, so all values are empty and there is no logo.
TEST_F(AppManagerTest, SearchSettingsComeFromTheEditionsSectionOrDefault) {
  struct Case {
    const char* ini;
    const char* name;
    const char* link;
    bool logo;
  };
  const Case cases[] = {
      {"[Settings.3]\nName=Three\nLink=http://3/\nGraphic=Logo\n"
       "[Default]\nName=Dflt\nLink=http://d/\nGraphic=None\n",
       "Three", "http://3/", true},
      {"[Settings.3]\nName=\nLink=http://3/\nGraphic=None\n"
       "[Default]\nName=Dflt\nLink=http://d/\nGraphic=Logo\n",
       "Dflt", "http://d/", true},
      {"[Settings.2]\nName=Two\n", "", "", false},
  };
  // gtest already ran SetUp for the first case and runs the last TearDown, so this pair gives each
  // case a fresh folder, registry and ops pak.
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    AddAppModule(1, "Search Settings", "search.ini", c.ini);
    AddAppModule(2, "Logo", "logo.jpg", "JPEG");
    cVistleManager_App manager(false);
    EXPECT_EQ(manager.GetSearchEngineName(), c.name);
    EXPECT_EQ(manager.GetSearchEngineAddress(), c.link);
    // The logo path is empty exactly when the Graphic names no usable module.
    EXPECT_EQ(manager.SearchLogoPath().empty(), !c.logo);
    if (c.logo) {
      EXPECT_TRUE(FileExists(ContentPath("logo.jpg")));
    }
  }
}

// Graphic points to "Picture", which is a regular module and not an application one, so the logo
// is not found; the absent "Menu Bar" module is logged first.
TEST_F(AppManagerTest, MissingApplicationModulesAreLogged) {
  AddAppModule(1, "Search Settings", "search.ini", "[Default]\nName=D\nGraphic=Picture\n");
  AddAppModule(2, "Picture", "logo.jpg", "JPEG", KIND_REGULAR);
  { cVistleManager_App manager(false); }
  EXPECT_EQ(ProgramLog(), (Lines{"Menu Bar is missing from Vistle index.",
                                 "Search logo index not found. Picture"}));
}

// While the manager lives it is the one GetVistleManagerApp returns and its module files sit in
// the content folder; its destruction removes both. The settings have no Graphic line, hence the
// single log line.
TEST_F(AppManagerTest, ExtractedFilesLiveAsLongAsTheManager) {
  AddAppModule(1, "Menu Bar", "menu.html", "<menu>");
  AddAppModule(2, "Search Settings", "search.ini", "[Default]\nName=D\n");
  {
    cVistleManager_App manager(false);
    EXPECT_EQ(GetVistleManagerApp(), &manager);
    EXPECT_TRUE(FileExists(ContentPath("menu.html")));
    EXPECT_TRUE(FileExists(ContentPath("search.ini")));
  }
  EXPECT_FALSE(FileExists(ContentPath("menu.html")));
  EXPECT_FALSE(FileExists(ContentPath("search.ini")));
  EXPECT_EQ(GetVistleManagerApp(), nullptr);
  EXPECT_EQ(ProgramLog(), (Lines{"Search logo is not specified."}));
}

TEST_F(AppManagerTest, ADamagedApplicationModuleIsLogged) {
  // The record names no pak and none is written, so opening it fails; only the first log line is
  // checked.
  AddRecord({1, "Menu Bar", KIND_APPLICATION, FLAG_ENABLED, 1, kEdition3});
  { cVistleManager_App manager(false); }
  EXPECT_EQ(ProgramLog().at(0), "Menu Bar is missing or corrupt.");
}

TEST_F(AppManagerTest, HoroscopeModulesGetTheHoroscopePlayerAndTheSearchLogo) {
  TestPlayerFactory players;
  FakeNotifyTarget host;
  AddAppModule(1, "Search Settings", "search.ini", "[Settings.3]\nName=N\nGraphic=Logo\n");
  AddAppModule(2, "Logo", "logo.jpg", "JPEG");
  // Installed and of edition 3, unlike the default, so it is the module PlayNext picks.
  AddAppModule(3, "Horoscope", "stars.txt", "Aries", KIND_REGULAR, FLAG_ENABLED | FLAG_INSTALLED,
               kEdition3);
  ChangeRecord(3, [](VistleRecord& r) { r.data.playerType = kHoroscopePlayerType; });
  cVistleManager_App manager(false);
  // The horoscope player gets the extracted logo path as its only variable, in the form
  // "SearchLogo=<path>".
  manager.PlayNext(0, &host, nullptr, false, 0);
  ASSERT_EQ(players.created.size(), 1u);
  EXPECT_EQ(manager.GetPlayer(0)->GetType(), 100);
  EXPECT_EQ(players.created[0]->variables, Lines{"SearchLogo=" + ContentPath("logo.jpg")});
  manager.ReleaseChannels();
}

TEST_F(AppManagerTest, UsageCountersAreStoredWhenTheManagerGoes) {
  // 5 in the high 32 bits and 7 in the low ones (21474836487), so both halves must survive the
  // store and load.
  settings_->playTime = (std::uint64_t{5} << 32) + 7;
  settings_->runCount = 4;
  registry::Store().CreateKey(registry::Root::LocalMachine, settings_->registryKey);
  { cVistleManager_App manager(false); }
  // Zeroed before Load, so equal values can only have come back from the registry.
  settings_->playTime = 0;
  settings_->runCount = 0;
  settings_->Load();
  EXPECT_EQ(settings_->playTime, (std::uint64_t{5} << 32) + 7);
  EXPECT_EQ(settings_->runCount, 4);
}

}  // namespace
