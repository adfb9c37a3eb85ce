#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How a child is started.
struct ChildOptions {
  std::string workingFolder;    // empty: this process's own
  bool separateErrors = false;  // stderr read apart into Errors(), else merged into Output()
};

// A program started by a test, its standard input /dev/null and its output read through pipes.
// It is killed and reaped when the object goes, so a failed assertion never leaves it running;
// every wait on it has a limit.
class ChildProcess {
 public:
  // Starts words[0] (a path) with the arguments words[1...], no shell in between.
  explicit ChildProcess(const std::vector<std::string>& words, const ChildOptions& options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Everything it wrote so far (and its errors too, unless they are read apart).
  const std::string& Output() const { return output_; }
  const std::string& Errors() const { return errors_; }
  // Reads until the output holds `text`; false when it does not within `limit`.
  bool ReadUntil(const std::string& text,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits for its end, reading its output meanwhile: the exit code (128 + the signal when a
  // signal ended it), or nothing when it still runs after `limit`. Output that a program it
  // left behind writes later is not waited for.
  std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // As a shell's $(...) does: reads its output to the end, which a program it left behind
  // holding the streams delays, then waits for its end. Nothing when either takes past `limit`.
  std::optional<int> Finish(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  // Waits up to `slice` for output and appends what came; false when every stream has ended.
  bool ReadSome(std::chrono::milliseconds slice);

  pid_t pid_ = -1;
  int output_fd_ = -1, errors_fd_ = -1;
  std::optional<int> exit_code_;
  std::string output_, errors_;
};
