// The screen-saver switches and an XScreenSaver hack's switches.
#include "host/startup_state.h"

#include <gtest/gtest.h>

namespace {

// Windows 1234 and 77 exist on this pretend display.
bool Exists(WindowId id) {
  return id == 1234 || id == 77;
}

// One command line, with the mode it must yield and the parent window that must be stored
// afterwards.
struct SwitchCase {
  const char* line;
  RunMode mode;
  WindowId parent;
};

// Switches may start with /, - or nothing, ignore letter case and may follow blanks. The preview
// number may follow a colon, blanks or nothing, and trailing junk after the digits is dropped. A
// number that is unknown to Exists, negative, non-numeric or too large still gives Preview, with
// parent 0. /c with a number and any unknown switch give Configure with parent 0.
TEST(CommandLine, SwitchesChooseTheModeAndTheParentWindow) {
  const SwitchCase cases[] = {
      {"", RunMode::Configure, 0},
      {"/s", RunMode::FullScreen, 0},
      {"-S", RunMode::FullScreen, 0},
      {"s", RunMode::FullScreen, 0},
      {"   /S", RunMode::FullScreen, 0},
      {"/x", RunMode::Configure, 0},
      {"/c", RunMode::Configure, 0},
      {"/c:1234", RunMode::Configure, 0},
      {"/p 1234", RunMode::Preview, 1234},
      {"/p:1234", RunMode::Preview, 1234},
      {"-P1234", RunMode::Preview, 1234},
      {"/l 77", RunMode::Preview, 77},
      {"/p:  1234xyz", RunMode::Preview, 1234},
      {"/p:0", RunMode::Preview, 0},
      {"/p abc", RunMode::Preview, 0},
      {"/p 4321", RunMode::Preview, 0},  // no such window
      {"/p -1234", RunMode::Preview, 0},
      {"/p 99999999999999999999", RunMode::Preview, 0},
      {"/a 1234", RunMode::ChangePassword, 1234},
      {"-", RunMode::Configure, 0},
      {"//s", RunMode::Configure, 0},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The parent is set to 555 before each parse, so a case that expects 0 proves the parser
    // writes the parent every time instead of keeping an earlier value.
    GetStartupState().parentWindow = 555;
    // The returned mode and the stored mode must agree.
    EXPECT_EQ(ParseCommandLine(c.line, Exists), c.mode);
    EXPECT_EQ(GetStartupState().mode, c.mode);
    EXPECT_EQ(GetStartupState().parentWindow, c.parent);
  }
}

TEST(CommandLine, TheRawLineIsTheArgumentsJoinedWithBlanks) {
  // An empty argument list joins to an empty string; otherwise the arguments are joined with
  // single blanks.
  EXPECT_EQ(JoinCommandLine({}), "");
  EXPECT_EQ(JoinCommandLine({"/p", "1234"}), "/p 1234");
  EXPECT_EQ(JoinCommandLine({"/s"}), "/s");
}

TEST(CommandLine, HackSwitchesNameTheWindowToDrawInto) {
  // -root takes the window from the second argument when it is present and non-empty, and from the
  // third argument otherwise. Hex with 0x and plain decimal are both read.
  EXPECT_EQ(ParseHackWindow({"-root"}, nullptr, 0x2a), WindowId{0x2a});
  EXPECT_EQ(ParseHackWindow({"-root"}, "", 0x2a), WindowId{0x2a});
  EXPECT_EQ(ParseHackWindow({"-root"}, "0x600004", 0x2a), WindowId{0x600004});
  EXPECT_EQ(ParseHackWindow({"-root"}, "6291460", 0x2a), WindowId{6291460});
  // -window-id and --window-id take the window from the argument that follows them.
  EXPECT_EQ(ParseHackWindow({"-window-id", "0x1c00007"}, nullptr, 1), WindowId{0x1c00007});
  EXPECT_EQ(ParseHackWindow({"--window-id", "123"}, nullptr, 1), WindowId{123});
  // Malformed numbers name no window, but the switches still ask for hack mode.
  EXPECT_EQ(ParseHackWindow({"--window-id", "12x"}, nullptr, 1), WindowId{0});
  EXPECT_EQ(ParseHackWindow({"-root"}, "-5", 1), WindowId{0});
  // 0x1ffffffff needs 33 bits, so it is treated like the other malformed numbers and gives 0.
  EXPECT_EQ(ParseHackWindow({"-window-id", "0x1ffffffff"}, nullptr, 1), WindowId{0});
  // Anything else is left to the screen-saver switches.
  EXPECT_FALSE(ParseHackWindow({"/s"}, "0x600004", 1).has_value());
  EXPECT_FALSE(ParseHackWindow({"-window-id"}, nullptr, 1).has_value());
  EXPECT_FALSE(ParseHackWindow({"-root", "/s"}, nullptr, 1).has_value());
}

}  // namespace
