// The program log: levels, formatting, paths and concurrent writers.
#include "foundation/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "support/scoped_env.h"

namespace {

// The function splits on '\n' only, using getline, so a trailing newline adds no empty last entry.
std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(ReadWholeFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test starts with only errors enabled and its own log file.
class LogTest : public ::testing::Test {
 protected:
  // Clearing every bit first and then enabling LOG_ERROR makes the starting set exactly errors,
  // whatever an earlier test left on. The log is then pointed at this test's own file.
  void SetUp() override {
    SetLogLevel(~0u, false);
    SetLogLevel(LOG_ERROR, true);
    SetLogFile(log, true);
  }
  // The same level set is restored and logging returns to the default file, so later code does not
  // write into the temporary folder that is about to be removed.
  void TearDown() override {
    SetLogLevel(~0u, false);
    SetLogLevel(LOG_ERROR, true);
    UseDefaultLogFile(true);
  }
  TempFolder folder;
  // Members are initialized in declaration order, so folder exists before File is called here.
  std::string log = folder.File("saver.log");
};

// The table shows the conversion rules: %x adds "0x" with lower-case digits and %X uses upper
// case. %p and %h print ':' and eight upper-case hex digits, and %f prints six decimals. An
// unknown letter such as 'q' prints nothing and takes no argument, so 9 goes to %d, and a lone '%'
// at the end is dropped.
TEST(LogFormat, ConversionTable) {
  int value = 42;
  std::string more = "more";  // LogArg views its text: it must outlive the table
  struct Case {
    const char* format;
    std::vector<LogArg> args;
    std::string out;
  } cases[] = {
      {"n=%d", {-7}, "n=-7"},
      {"%x %X", {31, 31}, "0x1f 0x1F"},
      {"%p|%h", {0x1F, 0xABCDEF}, ":0000001F|:00ABCDEF"},
      {"%s and %s", {"text", more}, "text and more"},
      {"%f", {1.5}, "1.500000"},
      {"100%%", {}, "100%"},
      {"%ld", {5}, "d"},  // 'l' prints nothing and takes nothing; the 'd' is plain text
      {"%q%d", {9}, "9"},
      {"cut %", {}, "cut "},
      {"%d %d", {1}, "1 "},  // a missing argument prints nothing
      {"%p", {static_cast<const void*>(&value)}, ""},
  };
  for (const Case& c : cases) {
    std::string out = FormatLogText(c.format, c.args);
    // A real pointer prints an unpredictable value, so its row is marked by an empty expected
    // string and checked by pattern instead. Eight to sixteen hex digits fit 32- and 64-bit
    // addresses.
    if (std::string(c.format) == "%p" && c.args.size() == 1 && c.out.empty()) {
      EXPECT_TRUE(std::regex_match(out, std::regex(":[0-9A-F]{8,16}"))) << out;
    } else {
      EXPECT_EQ(out, c.out) << c.format;
    }
  }
}

TEST_F(LogTest, LineCarriesTagTimeAndMessage) {
  LogMessage(LOG_ERROR, "Unable to open %s (%d)", "a.pak", 2);
  // Bit 64 has no tag of its own. Its line shows eight dots where the others show a tag padded
  // with dots to eight characters, as in ".ERROR.." and ".INFO...".
  SetLogLevel(LOG_INFO | LOG_TRACE1 | 64, true);
  LogMessage(LOG_INFO, "info");
  LogMessage(LOG_TRACE1, "trace");
  LogMessage(64, "odd level");
  // All four lines appear, because the ERROR message was enabled from the start and the other
  // three levels were switched on before being logged.
  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), 4u);
  // The timestamp is a date and a time down to milliseconds, joined by '_' and followed by one
  // space.
  std::string time = R"(\d{4}-\d{2}-\d{2}_\d{2}:\d{2}:\d{2}\.\d{3} )";
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(R"(\.ERROR\.\. )" + time + R"(Unable to open a\.pak \(2\))")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(\.INFO\.\.\. )" + time + "info")))
      << lines[1];
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\.TRACE1\. )" + time + "trace")))
      << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(\.\.\.\.\.\.\.\. )" + time + "odd level")))
      << lines[3];
}

TEST_F(LogTest, DisabledLevelTouchesNoFile) {
  LogMessage(LOG_TRACE1, "not written");
  // A nonzero result from access means the file is absent, so a filtered message must not even
  // create the log.
  EXPECT_NE(access(log.c_str(), F_OK), 0);
}

TEST_F(LogTest, SettingWithoutKeepStartsAFreshLog) {
  WriteWholeFile(log, "old run\n");
  // With keep set to true the old line stays and the new one is appended: 1 + 1 = 2 lines.
  SetLogFile(log, true);
  LogMessage(LOG_ERROR, "kept");
  EXPECT_EQ(Lines(log).size(), 2u);
  // With keep set to false the existing file is deleted at once, before anything is logged, so the
  // next message starts a one-line log.
  SetLogFile(log, false);
  EXPECT_NE(access(log.c_str(), F_OK), 0);
  LogMessage(LOG_ERROR, "fresh");
  EXPECT_EQ(Lines(log).size(), 1u);
}

TEST_F(LogTest, LogToFileWritesElsewhereAndLeavesTheLevelOn) {
  std::string download_log = folder.File("download.log");
  // LOG_INFO is off in this fixture, yet both calls write a line, including the one with a null
  // text. The level stays enabled afterwards.
  LogToFile(LOG_INFO, download_log, "Downloading a.pak");
  LogToFile(LOG_INFO, download_log, nullptr);
  auto lines = Lines(download_log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(".INFO... "), std::string::npos);
  // 17 is the length of "Downloading a.pak", so the line must end with exactly the message.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 17), "Downloading a.pak");
  EXPECT_TRUE(LogLevelEnabled(LOG_INFO));
  // Afterwards the default log is current again, and it was not deleted by the switch.
  EXPECT_EQ(UseDefaultLogFile(true), DefaultLogPath());
}

TEST_F(LogTest, ATextWithLineBreaksCannotForgeALineInAnotherLog) {
  std::string download_log = folder.File("download.log");
  // The '\n' inside the text comes out as a space, as the find below shows, so the whole message
  // stays on one line; Lines would count any remaining '\n' as a second line.
  LogToFile(LOG_ERROR, download_log, "Download failed: evil\n01/01/2026 ...INFO... Download success: x\r");
  auto lines = Lines(download_log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Download failed: evil 01/01/2026"), std::string::npos) << lines[0];
}

// Only the last dot of the file name starts the extension: "a.b.c" becomes "a.b.log", and a name
// without a dot just gains ".log".
TEST(LogPath, ExtensionOfTheFileNameOnly) {
  TempFolder folder;
  struct Case {
    std::string program, log;
  } cases[] = {
      {folder.File("saver.scr"), folder.File("saver.log")},
      {folder.File("saverhost"), folder.File("saverhost.log")},
      {folder.File("a.b.c"), folder.File("a.b.log")},
  };
  for (const Case& c : cases) EXPECT_EQ(LogPathFor(c.program), c.log);
}

// When the program's own folder cannot hold the log, the path goes under $XDG_STATE_HOME, in a
// subfolder named after the program.
TEST(LogPath, UnwritableFolderFallsBackToTheStateFolder) {
  TempFolder state;
  ScopedEnv stateHome("XDG_STATE_HOME", state.path());
  EXPECT_EQ(LogPathFor("/no/such/folder/saverhost"), state.File("saverhost/saverhost.log"));
}

TEST_F(LogTest, ThreadsNeverInterleaveLines) {
  // 4 threads write 300 lines each, so 1200 whole lines are expected.
  constexpr int kThreads = 4, kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        LogMessage(LOG_ERROR, "thread %d line %d %s", t, i, std::string(100, 'a' + t));
    });
  }
  for (auto& th : threads) th.join();
  auto lines = Lines(log);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  // Thread t pads its line with 100 copies of 'a'+t. The backreference demands one letter repeated
  // exactly 100 times after the timestamp (\S+), so text spliced from two threads cannot match.
  std::regex whole(R"(\.ERROR\.\. \S+ thread (\d) line \d+ ([a-d])\2{99})");
  for (const auto& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
