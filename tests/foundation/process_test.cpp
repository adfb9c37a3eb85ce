// Starting processes without a shell, detaching, and opening the browser.
#include "foundation/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/browser.h"
#include "foundation/registry_store.h"
#include "platform/shell.h"
#include "support/temp_folder.h"
#include "support/scoped_env.h"

namespace {

// Polls every 10 ms, at most 200 times (about two seconds), for a file written by a process that
// runs on its own.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(path);
}

// The pid of the process whose command line is exactly `words`, or 0.
pid_t FindProcess(const std::string& words) {
  // /proc/<pid>/cmdline holds the arguments with a NUL after each one, so words must be written
  // the same way, trailing NUL included.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string cmdline = ReadWholeFile((entry.path() / "cmdline").string());
    if (cmdline == words) return std::stoi(entry.path().filename().string());
  }
  return 0;
}

// The target name holds ';' and a second command. Were the line given to a shell, a file named
// "injected" would appear in the working folder; QuoteWord keeps each path one argument to cp.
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
  // With an empty program, the first word of the text is run. No text, an unknown program and an
  // unbalanced quote all fail to start.
  EXPECT_FALSE(RunProcess("", "", false));
  EXPECT_FALSE(RunProcess("", "no-such-program-here x", false));
  EXPECT_FALSE(RunProcess("", "echo 'unbalanced", false));
  // "echo " plus kMaxCommandLine characters is five over the limit and is refused. "true " plus
  // kMaxCommandLine - 5 characters is exactly kMaxCommandLine long and runs.
  EXPECT_FALSE(RunProcess("", "echo " + std::string(kMaxCommandLine, 'x'), true));
  EXPECT_TRUE(RunProcess("", "true " + std::string(kMaxCommandLine - 5, 'x'), true));
}

// The detacher runs in a forked child. It must exit with 0 in under 500 ms although its command
// sleeps for 30.25 seconds, and that unusual duration makes the sleeper's command line easy to
// find.
TEST(Detacher, ReturnsAtOnceAndLeavesTheCommandInItsOwnSession) {
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(DETACHER_PATH, DETACHER_PATH, "sleep", "30.25", static_cast<char*>(nullptr));
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_LT(took, std::chrono::milliseconds(500));

  // "sleep\0" and "30.25\0" together are 6 + 6 = 12 bytes. The explicit length keeps the embedded
  // NULs, which a plain C-string constructor would stop at.
  pid_t sleeper =
      FindProcess(std::string("sleep\0"
                              "30.25\0",
                              12));
  ASSERT_NE(sleeper, 0);
  // A new session of its own (detached from ours and from any terminal), not our child.
  EXPECT_NE(getsid(sleeper), getsid(0));
  EXPECT_NE(getsid(sleeper), getpid());
  // The sleeper is not waited for, so it is ended here.
  kill(sleeper, SIGTERM);
}

TEST(Detacher, EmptyOrUnstartableTextStillExitsZero) {
  // A null arg ends execl's list at once, so the detacher gets no argument at all.
  for (const char* arg : {static_cast<const char*>(nullptr), "no-such-program-here"}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      execl(DETACHER_PATH, DETACHER_PATH, arg, static_cast<char*>(nullptr));
      _exit(99);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// Records the address it was asked to open and returns 5, so the test can see that the shell was
// tried first and that its code comes back.
class FailingShell : public platform::Shell {
 public:
  int OpenAddress(const std::string& address) override {
    asked = address;
    return 5;
  }
  std::string asked;
};

// The registered command is cut right before %1, dropping its opening quote and everything after
// it. The address is then appended after a space in single quotes, so '?' and '&' stay literal;
// that is why the first case shows two spaces.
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

// OpenInBrowser asks the platform shell first. With no browser registered for .htm, the shell's
// code 5 is returned.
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
  // .htm names TestBrowser, whose open command copies the page file to %1, so opening an address
  // creates a file at that path. "--never-used" lies after the placeholder, where the cut drops
  // it.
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
  // The command is not waited for, so the test polls for its result.
  EXPECT_TRUE(WaitForFile(address));

  // shell is a local that dies with the test, so the global pointer is cleared before that.
  platform::SetShell(nullptr);
}

}  // namespace
