// Starting processes without a shell, detaching, and opening the browser.
#include "foundation/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/browser.h"
#include "foundation/registry_store.h"
#include "platform/shell.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace {

// The pid of the process whose command line is exactly `words`, or 0.
pid_t FindProcess(const std::string& words) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string cmdline = ReadWholeFile((entry.path() / "cmdline").string());
    if (cmdline == words) return std::stoi(entry.path().filename().string());
  }
  return 0;
}

TEST(Process, RunsWithoutAShellAndPassesQuotedWordsWhole) {
  TempFolder folder;
  WriteWholeFile(folder.File("source file"), "data");
  std::string target = folder.File("copy; touch injected");
  EXPECT_TRUE(
      RunProcess("/bin/cp", QuoteWord(folder.File("source file")) + " " + QuoteWord(target), true));
  EXPECT_EQ(ReadWholeFile(target), "data");
  EXPECT_FALSE(std::filesystem::exists("injected"));
  // A program path with a blank is one word too.
  std::filesystem::copy("/bin/cp", folder.File("my cp"));
  EXPECT_TRUE(RunProcess(folder.File("my cp"),
                         QuoteWord(target) + " " + QuoteWord(folder.File("c2")), true));
  EXPECT_TRUE(std::filesystem::exists(folder.File("c2")));
}

TEST(Process, RefusesWhatCannotStart) {
  EXPECT_FALSE(RunProcess("", "", false));
  EXPECT_FALSE(RunProcess("", "no-such-program-here x", false));
  EXPECT_FALSE(RunProcess("", "echo 'unbalanced", false));
  EXPECT_FALSE(RunProcess("", "echo " + std::string(kMaxCommandLine, 'x'), true));
  EXPECT_TRUE(RunProcess("", "true " + std::string(kMaxCommandLine - 5, 'x'), true));
}

// Ends a process the test did not start itself when the test ends, however it ends.
struct KillAtEnd {
  ~KillAtEnd() {
    if (pid > 0) kill(pid, SIGKILL);
  }
  pid_t pid = 0;
};

TEST(Detacher, ReturnsAtOnceAndLeavesTheCommandInItsOwnSession) {
  ChildProcess detacher({DETACHER_PATH, "sleep", "30.25"});
  KillAtEnd sleeper;
  const std::string sleeperWords("sleep\0"
                                 "30.25\0",
                                 12);
  // It ends with success while the command it started still runs.
  EXPECT_EQ(detacher.Wait(), 0);
  EXPECT_TRUE(WaitUntil([&] { return (sleeper.pid = FindProcess(sleeperWords)) != 0; }));
  ASSERT_NE(sleeper.pid, 0);
  // A new session of its own (detached from ours and from any terminal), not our child.
  EXPECT_NE(getsid(sleeper.pid), getsid(0));
  EXPECT_NE(getsid(sleeper.pid), getpid());
  EXPECT_EQ(waitpid(sleeper.pid, nullptr, WNOHANG), -1);
}

TEST(Detacher, EmptyOrUnstartableTextStillExitsZero) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{DETACHER_PATH},
        std::vector<std::string>{DETACHER_PATH, "no-such-program-here"}}) {
    ChildProcess detacher(words);
    EXPECT_EQ(detacher.Wait(), 0) << testing::PrintToString(words) << detacher.Output();
  }
}

class FailingShell : public platform::Shell {
 public:
  int OpenAddress(const std::string& address) override {
    asked = address;
    return 5;
  }
  std::string asked;
};

TEST(Browser, CommandLineCutsAtThePlaceholder) {
  struct Case {
    std::string registered, out;
  } cases[] = {
      {"/b/browser -nohome \"%1\"", "/b/browser -nohome  'http://x/?a=1&b'"},
      {"/b/browser %1 -x", "/b/browser  'http://x/?a=1&b'"},
      {"/b/browser", "/b/browser 'http://x/?a=1&b'"},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserCommandLine(c.registered, "http://x/?a=1&b"), c.out);
}

TEST(Browser, FallsBackToTheRegisteredCommand) {
  TempFolder folder, reg;
  ScopedEnv registryDir("SAVERHOST_REGISTRY_DIR", reg.path());
  FailingShell shell;
  platform::SetShell(&shell);

  // Without a registered browser the shell's own failure comes back.
  EXPECT_EQ(OpenInBrowser("http://example.test/"), 5u);
  EXPECT_EQ(shell.asked, "http://example.test/");

  WriteWholeFile(folder.File("page"), "x");
  registry::Store store(reg.path());
  std::string error;
  ASSERT_EQ(store.Import("Windows Registry Editor Version 5.00\n"
                         "[HKEY_CLASSES_ROOT\\.htm]\n@=\"TestBrowser\"\n"
                         "[HKEY_CLASSES_ROOT\\TestBrowser\\shell\\open\\command]\n"
                         "@=\"/bin/cp " +
                             folder.File("page") + " \\\"%1\\\" --never-used\"\n",
                         "b.reg", &error),
            0u)
      << error;
  // The "address" is a path here, so the copy shows the browser got it as one word.
  std::string address = folder.File("opened page");
  EXPECT_EQ(OpenInBrowser(address), 0u);
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(address); }));

  platform::SetShell(nullptr);
}

}  // namespace
