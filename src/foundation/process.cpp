// Starting processes from a command line without a shell, detached when asked.
#include "foundation/process.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/log.h"

namespace {

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void ExecChild(const char* path, char* const* argv, int report_fd, bool detach) {
  // Detaching points stdin and stdout at /dev/null, starts a new session and forks again; the
  // middle child exits at once, so the parent's waitpid returns without waiting for the program.
  if (detach) {
    // A caller that reads our output (`$(detacher cmd)`) must not wait for the started program.
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      // When open returned 0 or 1, that descriptor is now the stream itself and is kept.
      if (null > STDOUT_FILENO) close(null);
    }
    setsid();
    pid_t grandchild = fork();
    // The middle child exits 0, or 127 when the second fork failed.
    if (grandchild != 0) _exit(grandchild < 0 ? 127 : 0);
  }
  execv(path, argv);
  int error = errno;
  // execv returns only on failure; the errno goes to the parent through the pipe. On success,
  // O_CLOEXEC closes the write end, and the parent reads end of file.
  [[maybe_unused]] ssize_t ignored = write(report_fd, &error, sizeof error);
  _exit(127);
}

}  // namespace

// Splits by shell quoting rules without running a shell; false for unbalanced quotes or no words,
// and `words` is replaced on success.
bool SplitCommandLine(const std::string& command_line, std::vector<std::string>& words) {
  gchar** argv = nullptr;
  if (!g_shell_parse_argv(command_line.c_str(), nullptr, &argv, nullptr)) return false;
  words.assign(argv, argv + g_strv_length(argv));
  g_strfreev(argv);
  return !words.empty();
}

std::string QuoteWord(const std::string& word) {
  gchar* quoted = g_shell_quote(word.c_str());
  std::string out = quoted;
  g_free(quoted);
  return out;
}

bool RunProcess(const std::string& program, const std::string& arguments, bool wait) {
  // The program is quoted so spaces in it stay one word; the arguments are added as they stand and
  // split by the same rules.
  std::string command_line = program.empty() ? "" : QuoteWord(program);
  if (!command_line.empty() && !arguments.empty()) command_line += ' ';
  command_line += arguments;
  if (command_line.size() > kMaxCommandLine) {
    LogMessage(LOG_ERROR, "Command line longer than %d characters not started: %s",
               static_cast<int>(kMaxCommandLine), command_line);
    return false;
  }
  std::vector<std::string> words;
  if (!SplitCommandLine(command_line, words)) return false;
  return StartProgram(words, wait);
}

bool StartProgram(const std::vector<std::string>& words, bool wait, std::string* why) {
  auto fail = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (words.empty() || words[0].empty()) return fail("no command given");
  // Looks the program up in PATH, or checks the path as given when it contains a '/'.
  gchar* found = g_find_program_in_path(words[0].c_str());
  if (!found) return fail("no such program: " + words[0]);
  std::string path = found;
  g_free(found);

  // execv needs writable char pointers; the list is built before fork so the child allocates
  // nothing.
  std::vector<std::string> copies = words;
  std::vector<char*> argv;
  for (std::string& w : copies) argv.push_back(w.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  pid_t child = fork();
  if (child == 0) ExecChild(path.c_str(), argv.data(), report[1], !wait);
  // The parent closes its write end, so read sees end of file once the child execs or exits.
  close(report[1]);
  int exec_error = 0;
  // A read of more than 0 means exec failed. When detached, the grandchild holds the write end
  // too, so this waits until it execs.
  bool exec_failed = child > 0 && read(report[0], &exec_error, sizeof exec_error) > 0;
  close(report[0]);
  if (child < 0) return fail(std::strerror(errno));
  int status = 0;
  // Reaps the child, or the middle child when detached; the program's exit status is not looked
  // at, so true means only that it started.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (exec_failed) return fail(words[0] + ": " + std::strerror(exec_error));
  return true;
}
