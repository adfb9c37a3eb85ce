// Starting, reading, waiting for and cleaning up after a program a test runs.
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Time left until `deadline`, clamped at zero so that a passed deadline gives poll a zero timeout
// rather than a negative one, which poll would treat as waiting forever.
std::chrono::milliseconds Left(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& words, const ChildOptions& options) {
  // Only `err` starts at -1: it stays so when separateErrors is false, and the later `err[1] >= 0`
  // check and `errors_fd_ = err[0]` rely on that to mean there is no separate error stream.
  int out[2], err[2] = {-1, -1};
  // O_CLOEXEC closes every pipe end in the started program at execv; the copies that dup2 puts on
  // descriptors 1 and 2 do not carry the flag, so only those survive.
  if (words.empty() || ::pipe2(out, O_CLOEXEC) != 0 ||
      (options.separateErrors && ::pipe2(err, O_CLOEXEC) != 0)) {
    throw std::runtime_error("cannot start a child process");
  }
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  // The child uses _exit so it runs none of the test's exit handlers; a failed chdir gives 126 and
  // a failed execv 127, which Wait then reports as ordinary exit codes.
  if (pid_ == 0) {
    if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) _exit(126);
    ::dup2(::open("/dev/null", O_RDONLY), 0);
    ::dup2(out[1], 1);
    ::dup2(options.separateErrors ? err[1] : out[1], 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The parent drops its write ends so that a read returns end of stream once the child and
  // anything holding its streams close theirs; kept open, ReadSome would never see the streams
  // end.
  if (err[1] >= 0) ::close(err[1]);
  output_fd_ = out[0];
  errors_fd_ = err[0];
  // A fork failure is checked only after the write ends are closed, so both pipes are released
  // before throwing.
  if (pid_ < 0) {
    ::close(output_fd_);
    if (errors_fd_ >= 0) ::close(errors_fd_);
    throw std::runtime_error("cannot start a child process");
  }
}

ChildProcess::~ChildProcess() {
  // An empty exit code means Wait never reaped the child, so it is killed and reaped here and no
  // running or zombie process outlives the test.
  if (!exit_code_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (output_fd_ >= 0) ::close(output_fd_);
  if (errors_fd_ >= 0) ::close(errors_fd_);
}

// poll ignores entries with a negative descriptor, so a stream that has ended is skipped; with
// both ended there is nothing to wait for and the result is false at once.
bool ChildProcess::ReadSome(std::chrono::milliseconds slice) {
  pollfd ready[2] = {{output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}};
  if (output_fd_ < 0 && errors_fd_ < 0) return false;
  // A timeout (or a failed poll) reads nothing but reports the streams as still open.
  if (::poll(ready, 2, static_cast<int>(slice.count())) <= 0) return true;
  int* fds[2] = {&output_fd_, &errors_fd_};
  std::string* texts[2] = {&output_, &errors_};
  for (int i = 0; i < 2; ++i) {
    // POLLHUP and POLLERR are read too, so the read returns 0 or fails and the stream is closed
    // below instead of being polled again.
    if (*fds[i] < 0 || !(ready[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = ::read(*fds[i], buffer, sizeof buffer);
    if (n > 0) {
      texts[i]->append(buffer, static_cast<std::size_t>(n));
    } else {
      ::close(*fds[i]);  // the stream has ended
      *fds[i] = -1;
    }
  }
  return output_fd_ >= 0 || errors_fd_ >= 0;
}

bool ChildProcess::ReadUntil(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  // Only output_ is searched, so text that goes to errors_ under separateErrors never satisfies
  // the wait.
  while (output_.find(text) == std::string::npos) {
    // Reads in 20 ms slices so the deadline is checked often; on timeout or end of streams the
    // text is searched once more, since the last read may have brought it.
    if (Clock::now() > deadline || !ReadSome(std::chrono::milliseconds(20))) {
      return output_.find(text) != std::string::npos;
    }
  }
  return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (!exit_code_) {
    // Reading between checks keeps the pipes drained, so a child that writes more than a pipe
    // holds is not blocked on its output while this loop waits for it.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // A child ended by signal 9, for example, is reported as 128 + 9 = 137.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (Clock::now() > deadline) {
      return std::nullopt;
    } else if (!ReadSome(std::chrono::milliseconds(20))) {
      ::usleep(20000);  // the output has ended but the program not yet
    }
  }
  // Takes what is left in the pipes without waiting for a program it left behind that shares them.
  auto pending = [this] {
    pollfd ready[2] = {{output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}};
    return ::poll(ready, 2, 0) > 0;
  };
  // Drains with zero-length reads until nothing is ready right now or every stream has ended.
  while (pending() && ReadSome({})) {
  }
  return exit_code_;
}

std::optional<int> ChildProcess::Finish(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  // Reads until both streams end, each slice at most 20 ms and never past the deadline; Wait then
  // gets whatever remains, e.g. 25 s of a 30 s limit when reading took 5 s.
  while (ReadSome(std::min(Left(deadline), std::chrono::milliseconds(20)))) {
    if (Clock::now() > deadline) return std::nullopt;
  }
  return Wait(Left(deadline));
}
