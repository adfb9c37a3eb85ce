// Entries of the program's .ini file, written as the system's profile writer does.
#include "host/ini_write.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Each test gets a folder from mkdtemp with saverhost.ini inside, and TearDown removes the folder
// with everything in it.
class IniWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ini_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "saverhost.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Text() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path folder_;
  std::string path_;
};

// Section and key names match regardless of case. A null key drops [shellexecute] whole, COMMAND
// replaces Command and keeps the new spelling, and a null value for a drops A. A new section goes
// at the end of the file.
TEST_F(IniWriteTest, ValuesAreAddedReplacedAndRemovedAndANullKeyRemovesTheSection) {
  std::ofstream(path_) << "[Other]\nA=1\n[shellexecute]\ncommand=old\nShellExecute=gone\n";
  ASSERT_TRUE(WriteIniValue(path_, "ShellExecute", std::nullopt, std::nullopt));
  EXPECT_EQ(Text(), "[Other]\nA=1\n");
  ASSERT_TRUE(WriteIniValue(path_, "ShellExecute", std::string("Command"), std::string("x y")));
  EXPECT_EQ(Text(), "[Other]\nA=1\n[ShellExecute]\nCommand=x y\n");
  ASSERT_TRUE(WriteIniValue(path_, "shellexecute", std::string("COMMAND"), std::string("z")));
  ASSERT_TRUE(WriteIniValue(path_, "Other", std::string("B"), std::string("2")));
  EXPECT_EQ(Text(), "[Other]\nA=1\nB=2\n[ShellExecute]\nCOMMAND=z\n");
  ASSERT_TRUE(WriteIniValue(path_, "Other", std::string("a"), std::nullopt));
  EXPECT_EQ(Text(), "[Other]\nB=2\n[ShellExecute]\nCOMMAND=z\n");
}

// Only the extension of the last path part is replaced or added, so the dot in sa.ver stays.
TEST_F(IniWriteTest, TheFileSitsBesideTheProgramWithItsExtensionReplaced) {
  EXPECT_EQ(IniPathFor("/opt/saver/saverhost"), "/opt/saver/saverhost.ini");
  EXPECT_EQ(IniPathFor("/opt/saver/saverhost.scr"), "/opt/saver/saverhost.ini");
  EXPECT_EQ(IniPathFor("/opt/sa.ver/saverhost"), "/opt/sa.ver/saverhost.ini");
}

// The call fails and does not create the missing folder.
TEST_F(IniWriteTest, AFolderThatCannotBeWrittenFailsWithoutLeavingAnything) {
  const std::string missing = (folder_ / "missing" / "x.ini").string();
  EXPECT_FALSE(WriteIniValue(missing, "S", std::string("K"), std::string("V")));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

}  // namespace
