#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program started by a test, with its stdout and stderr read through a pipe. It is killed and
// reaped when the object goes, so a failed assertion never leaves it running; every wait on it
// has a limit.
class ChildProcess {
 public:
  // Starts words[0] (a path) with the arguments words[1...], no shell in between.
  explicit ChildProcess(const std::vector<std::string>& words);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Everything it wrote so far.
  const std::string& Output() const { return output_; }
  // Reads until the output holds `text`; false when it does not within `limit`.
  bool ReadUntil(const std::string& text,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits for its end, reading its output meanwhile: the exit code (128 + the signal when a
  // signal ended it), or nothing when it still runs after `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  // Waits up to `slice` for output and appends what came; false at the end of the output.
  bool ReadSome(std::chrono::milliseconds slice);

  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::optional<int> exit_code_;
  std::string output_;
};
