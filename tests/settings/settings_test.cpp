// The settings read from and written to the registry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/registry.h"
#include "pak/pak_saver.h"
#include "platform/cursor.h"
#include "settings/vistle_settings_app.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using registry::Root;

// Must equal the key the settings derive from the title and company that SetUp writes into
// saver.pak; the first test checks this.
const char* kKey = "Software\\Star Makers\\Star Saver";

// Every test gets its own registry. SetUp points the store at a fresh folder through
// SAVERHOST_REGISTRY_DIR and writes a saver.pak naming the product and company.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "registry");
    registryDir_.emplace("SAVERHOST_REGISTRY_DIR", (folder_ / "registry").string());
    saver_ = (folder_ / "saver.pak").string();
    WriteSaverPak(saver_, "Star Saver", "Star Makers");
  }
  void TearDown() override {
    // Restores the environment variable first, then removes the folder together with any registry
    // files the test wrote.
    registryDir_.reset();
    temp_.Empty();
  }

  // Slot 1 of the info record holds the product title and slot 2 the company; the settings
  // constructor reads both.
  static void WriteSaverPak(const std::string& path, const char* title, const char* company) {
    cPakFile_Saver saver(path, false, 0, 2, PAK_READ_WRITE);
    cPakFile::SetString(saver.Info().Text(1), title);
    cPakFile::SetString(saver.Info().Text(2), company);
    saver.Info().Save();
  }
  static void Write(Root root, const char* name, registry::Value value) {
    ASSERT_EQ(registry::Store().Write(root, kKey, name, value), 0u);
  }
  // Returns nullopt when the value is absent, as the Save test relies on for "S3L".
  static std::optional<registry::Value> Read(Root root, const char* name) {
    return registry::Store().Read(root, kKey, name);
  }
  // A single local-machine value is enough for Load to accept the installation and go on to the
  // user values.
  void WriteInstallation() {
    Write(Root::LocalMachine, "OpsFile", registry::Value::String("/x/ops.pak"));
  }

  TempFolder temp_;
  const fs::path folder_{temp_.path()};
  std::optional<ScopedEnv> registryDir_;
  std::string saver_;
};

// Construction alone fills the names and initial values, and it makes this object the one both
// global accessors return.
TEST_F(SettingsTest, NamesComeFromTheSaverPakAndAreInitial) {
  cVistleSettings_App settings(saver_);
  EXPECT_EQ(settings.productName, "Star Saver");
  EXPECT_EQ(settings.companyName, "Star Makers");
  EXPECT_EQ(settings.registryKey, kKey);
  EXPECT_EQ(settings.noNewContentText, "There is no new content available to download.");
  EXPECT_EQ(settings.version, "0");
  EXPECT_EQ(settings.needSign, 1);
  EXPECT_EQ(GetVistleSettings(), &settings);
  EXPECT_EQ(GetVistleSettingsApp(), &settings);
}

// Destroying the object clears both accessors again.
TEST_F(SettingsTest, AccessorsAreNullWithoutSettings) {
  { cVistleSettings_App settings(saver_); }
  EXPECT_EQ(GetVistleSettings(), nullptr);
  EXPECT_EQ(GetVistleSettingsApp(), nullptr);
}

// A path without a saver pak makes the constructor throw, and nothing is registered.
TEST_F(SettingsTest, AFileWithoutSaverPakCannotNameTheSettings) {
  EXPECT_THROW(cVistleSettings_App("/nonexistent/program"), std::runtime_error);
  EXPECT_EQ(GetVistleSettings(), nullptr);
}

// With no local-machine values, Load throws the reinstall message.
TEST_F(SettingsTest, MissingLocalMachineKeyFailsLoad) {
  cVistleSettings_App settings(saver_);
  try {
    settings.Load();
    FAIL() << "Load succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Registry keys are missing. Please reinstall this product.");
  }
}

TEST_F(SettingsTest, ADamagedRegistryFileIsNamedInTheMessage) {
  const std::string path = (folder_ / "registry" / "HKEY_LOCAL_MACHINE.reg").string();
  std::ofstream(path) << "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software]\n"
                         "\"Broken\"=hex:01\n";
  cVistleSettings_App settings(saver_);
  try {
    settings.Load();
    FAIL() << "Load succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Registry keys are missing. Please reinstall this product. (" + path +
                  ":4: value \"Broken\" is not a string or dword)");
  }
}

// Each of the six local-machine strings lands in its field, and "Version" replaces the initial
// "0".
TEST_F(SettingsTest, LoadReadsInstallationValues) {
  for (const char* name :
       {"VistleDir", "OpsFile", "DownloadDir", "HelpFile", "LogFile", "Version"}) {
    Write(Root::LocalMachine, name, registry::Value::String(std::string("/v/") + name));
  }
  cVistleSettings_App settings(saver_);
  settings.Load();
  EXPECT_EQ(settings.vistleDir, "/v/VistleDir");
  EXPECT_EQ(settings.opsFile, "/v/OpsFile");
  EXPECT_EQ(settings.downloadDir, "/v/DownloadDir");
  EXPECT_EQ(settings.helpFile, "/v/HelpFile");
  EXPECT_EQ(settings.logFile, "/v/LogFile");
  EXPECT_EQ(settings.version, "/v/Version");
}

// Without current-user values, every user field keeps its constructor value.
TEST_F(SettingsTest, NoCurrentUserKeyKeepsInitialValues) {
  WriteInstallation();
  cVistleSettings_App settings(saver_);
  settings.Load();
  EXPECT_EQ(settings.sound, 0);
  EXPECT_EQ(settings.syncMethod, 0);
  EXPECT_EQ(settings.birthMonth, 0);
  EXPECT_EQ(settings.birthDay, 0);
  EXPECT_EQ(settings.sign, 0);
  EXPECT_EQ(settings.needSign, 1);
  EXPECT_EQ(settings.playTime, 0u);
  EXPECT_EQ(settings.runCount, 0);
  EXPECT_EQ(settings.version, "0");
}

// "S3L" and "S3H" hold the low and high 32 bits of playTime, and "S5" holds runCount. The three
// birthday values together decide needSign.
TEST_F(SettingsTest, CurrentUserValuesLoad) {
  WriteInstallation();
  Write(Root::CurrentUser, "Sound", registry::Value::Dword(258));
  Write(Root::CurrentUser, "SyncMethod", registry::Value::Dword(2));
  Write(Root::CurrentUser, "BirthMonth", registry::Value::Dword(4));
  Write(Root::CurrentUser, "Sign", registry::Value::Dword(7));
  Write(Root::CurrentUser, "S3L", registry::Value::Dword(5));
  Write(Root::CurrentUser, "S5", registry::Value::Dword(9));
  cVistleSettings_App settings(saver_);
  settings.Load();
  EXPECT_EQ(settings.sound, 2);  // low 8 bits of 258
  EXPECT_EQ(settings.syncMethod, 2);
  EXPECT_EQ(settings.birthMonth, 4);
  EXPECT_EQ(settings.birthDay, 0);
  EXPECT_EQ(settings.sign, 7);
  EXPECT_EQ(settings.needSign, 1);   // "BirthDay" is missing
  EXPECT_EQ(settings.playTime, 0u);  // "S3L" without "S3H"
  EXPECT_EQ(settings.runCount, 9);
}

// needSign drops to 0 only when BirthMonth, BirthDay and Sign are all present.
TEST_F(SettingsTest, AllThreeBirthdayValuesClearNeedSign) {
  WriteInstallation();
  for (const char* name : {"BirthMonth", "BirthDay", "Sign"}) {
    Write(Root::CurrentUser, name, registry::Value::Dword(1));
  }
  cVistleSettings_App settings(saver_);
  settings.Load();
  EXPECT_EQ(settings.needSign, 0);
}

// A string where a dword is expected makes Load throw.
TEST_F(SettingsTest, AValueOfTheWrongTypeFailsLoad) {
  WriteInstallation();
  Write(Root::CurrentUser, "Sign", registry::Value::String("Leo"));
  cVistleSettings_App settings(saver_);
  EXPECT_THROW(settings.Load(), std::runtime_error);
}

// Save writes the five user choices but not the usage counters, so playTime 77 leaves "S3L"
// absent. A fresh object then loads all three birthday values, so its needSign becomes 0.
TEST_F(SettingsTest, SaveWritesTheUsersChoicesOnly) {
  WriteInstallation();
  cVistleSettings_App settings(saver_);
  settings.sound = 1;
  settings.syncMethod = 2;
  settings.birthMonth = 11;
  settings.birthDay = 30;
  settings.sign = 8;
  settings.playTime = 77;
  settings.Save();
  EXPECT_EQ(Read(Root::CurrentUser, "Sound"), registry::Value::Dword(1));
  EXPECT_EQ(Read(Root::CurrentUser, "SyncMethod"), registry::Value::Dword(2));
  EXPECT_EQ(Read(Root::CurrentUser, "BirthMonth"), registry::Value::Dword(11));
  EXPECT_EQ(Read(Root::CurrentUser, "BirthDay"), registry::Value::Dword(30));
  EXPECT_EQ(Read(Root::CurrentUser, "Sign"), registry::Value::Dword(8));
  EXPECT_FALSE(Read(Root::CurrentUser, "S3L").has_value());

  cVistleSettings_App again(saver_);
  again.Load();
  EXPECT_EQ(again.needSign, 0);
  EXPECT_EQ(again.birthDay, 30);
}

// playTime = 3 * 2^32 + 17 = 12884901905 is stored as "S3H" 3 and "S3L" 17, and Load joins the
// halves back.
TEST_F(SettingsTest, UsageCountersRoundTripAbove32Bits) {
  WriteInstallation();
  {
    cVistleSettings_App settings(saver_);
    settings.playTime = (std::uint64_t{3} << 32) + 17;
    settings.runCount = 4;
    settings.SaveUsageCounters();
  }
  EXPECT_EQ(Read(Root::CurrentUser, "S3H"), registry::Value::Dword(3));
  cVistleSettings_App settings(saver_);
  settings.Load();
  EXPECT_EQ(settings.playTime, (std::uint64_t{3} << 32) + 17);
  EXPECT_EQ(settings.runCount, 4);
}

// Records each switch to busy as "+" and each switch back as "-".
class RecordingCursor : public platform::Cursor {
 public:
  void ShowBusy(bool busy) override { shown += busy ? "+" : "-"; }
  std::string shown;
};

// Save swallows the failed writes and leaves the in-memory value as it was set. It shows the busy
// cursor twice and restores it after each time ("+-+-").
TEST_F(SettingsTest, SaveFailureIsSilentAndRestoresTheCursor) {
  // A damaged registry file is never rewritten, so every write fails.
  std::ofstream(folder_ / "registry" /
                (std::string(registry::RootName(Root::CurrentUser)) + ".reg"))
      << "not a registry file\n";
  RecordingCursor cursor;
  platform::SetCursor(&cursor);
  cVistleSettings_App settings(saver_);
  settings.sound = 2;
  EXPECT_NO_THROW(settings.Save());
  platform::SetCursor(nullptr);
  EXPECT_EQ(cursor.shown, "+-+-");
  EXPECT_EQ(settings.sound, 2);
}

// SetCategory returns the entry's index: a new id is appended and an existing id is updated in
// place. Storage grows 128 entries at a time. Id 5 plus ids 100..227 make 1 + 128 = 129 entries,
// which pushes capacity to 256 and puts id 227 at index 128.
TEST_F(SettingsTest, CategoryTableGrowsInBlocksOf128) {
  cVistleSettings_App settings(saver_);
  EXPECT_FALSE(settings.HasCategory(5));
  // An unknown id reads as 0.
  EXPECT_EQ(settings.GetCategory(5), 0);
  EXPECT_EQ(settings.SetCategory(5, 1), 0u);
  EXPECT_EQ(settings.categoryFlags.capacity(), 128u);
  EXPECT_EQ(settings.SetCategory(5, 0), 0u);  // an existing id keeps its place
  EXPECT_TRUE(settings.HasCategory(5));
  EXPECT_EQ(settings.GetCategory(5), 0);
  for (int id = 100; id < 228; ++id) settings.SetCategory(id, id);
  EXPECT_EQ(settings.categoryFlags.size(), 129u);
  EXPECT_EQ(settings.categoryFlags.capacity(), 256u);
  EXPECT_EQ(settings.SetCategory(227, 3), 128u);
  EXPECT_TRUE(settings.HasCategory(5));
  EXPECT_EQ(settings.GetCategory(100), 100);
  EXPECT_EQ(settings.GetCategory(227), 3);
}

}  // namespace
