// INI files and the screen saver's password switch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/ini_file.h"
#include "foundation/registry_store.h"
#include "foundation/screen_saver_password.h"
#include "support/temp_folder.h"
#include "support/scoped_env.h"

namespace {

// The expected values show that section and key lookups ignore case, spaces around a value are
// trimmed ("Name = Finder " gives "Finder"), and a later duplicate key ("name=second") loses to
// the first. Lines after ';' and lines without '=' are skipped, and CRLF and LF endings both end a
// line.
TEST(IniFile, SectionsAndNamesMatchWithoutCaseAndTheFirstWins) {
  TempFolder folder;
  WriteWholeFile(folder.File("a.ini"),
                 "; comment\r\n[Settings.3]\r\nName = Finder \r\nLink=http://x/?q=\r\n"
                 "name=second\r\nnot a pair\r\n[default]\nGraphic=Logo\n");
  cIniFile ini;
  ASSERT_TRUE(ini.Load(folder.File("a.ini")));
  EXPECT_EQ(ini.ReadString("settings.3", "NAME"), "Finder");
  // The value keeps everything after the first '=', including the trailing '=' of the query.
  EXPECT_EQ(ini.ReadString("Settings.3", "Link"), "http://x/?q=");
  EXPECT_EQ(ini.ReadString("Default", "Graphic"), "Logo");
  // Keys belong to their own section, so "Name" from Settings.3 is not visible under Default, and
  // this gives the same empty string as an absent section.
  EXPECT_EQ(ini.ReadString("Default", "Name"), "");
  EXPECT_EQ(ini.ReadString("Missing", "Name"), "");
}

TEST(IniFile, MissingOrOversizedFilesGiveNoValues) {
  TempFolder folder;
  cIniFile ini;
  EXPECT_FALSE(ini.Load(folder.File("none.ini")));
  // The padding alone is kMaxSize bytes, so the whole file is at least that long even though its
  // first section is well formed.
  WriteWholeFile(folder.File("big.ini"), "[A]\nName=x\n" + std::string(cIniFile::kMaxSize, ';'));
  EXPECT_FALSE(ini.Load(folder.File("big.ini")));
  // The failed Load leaves no values behind, so nothing from the oversized file can be read.
  EXPECT_EQ(ini.ReadString("A", "Name"), "");
}

TEST(ScreenSaverPassword, FollowsTheDesktopValues) {
  struct Case {
    const char* secure;  // null: value absent
    int usePassword;     // -1: value absent
    bool expected;
  };
  // The expected results are: ScreenSaverIsSecure is compared as text, so "00" turns protection on
  // while "0" does not, and a nonzero ScreenSaveUsePassword turns it on even when the string is
  // absent.
  const Case cases[] = {
      {nullptr, -1, false}, {"0", 0, false}, {"1", -1, true}, {"00", 0, true}, {nullptr, 1, true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // Each case gets a fresh folder and points the registry at it, so values written for one case
    // never reach the next.
    ScopedEnv registryDir("SAVERHOST_REGISTRY_DIR", folder.path());
    registry::Store store(folder.path());
    const char* key = "Control Panel\\Desktop";
    ASSERT_EQ(store.CreateKey(registry::Root::CurrentUser, key), 0u);
    if (c.secure) {
      store.Write(registry::Root::CurrentUser, key, "ScreenSaverIsSecure",
                  registry::Value::String(c.secure));
    }
    if (c.usePassword >= 0) {
      store.Write(registry::Root::CurrentUser, key, "ScreenSaveUsePassword",
                  registry::Value::Dword(static_cast<std::uint32_t>(c.usePassword)));
    }
    // The streamed values name the failing row in the test output.
    EXPECT_EQ(IsPasswordProtected(), c.expected) << (c.secure ? c.secure : "-") << c.usePassword;
  }
}

TEST(ScreenSaverPassword, NoDesktopKeyMeansNoPassword) {
  TempFolder folder;
  ScopedEnv registryDir("SAVERHOST_REGISTRY_DIR", folder.path());
  // The registry folder exists but holds no Desktop key.
  EXPECT_FALSE(IsPasswordProtected());
}

}  // namespace
