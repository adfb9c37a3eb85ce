// Starting, reading, waiting for and cleaning up after a program a test runs.
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

ChildProcess::ChildProcess(const std::vector<std::string>& words) {
  int pipe_fds[2];
  if (words.empty() || ::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot start a child process");
  }
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  output_fd_ = pipe_fds[0];
  if (pid_ < 0) {
    ::close(output_fd_);
    throw std::runtime_error("cannot start a child process");
  }
}

ChildProcess::~ChildProcess() {
  if (!exit_code_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ::close(output_fd_);
}

bool ChildProcess::ReadSome(std::chrono::milliseconds slice) {
  pollfd ready{output_fd_, POLLIN, 0};
  if (::poll(&ready, 1, static_cast<int>(slice.count())) <= 0) return true;
  char buffer[4096];
  const ssize_t n = ::read(output_fd_, buffer, sizeof buffer);
  if (n <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

bool ChildProcess::ReadUntil(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (output_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline || !ReadSome(std::chrono::milliseconds(20))) {
      return output_.find(text) != std::string::npos;
    }
  }
  return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (!exit_code_) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    } else if (!ReadSome(std::chrono::milliseconds(20))) {
      ::usleep(20000);  // the output has ended but the program not yet
    }
  }
  // Takes what is left in the pipe without waiting for a program it left behind that shares it.
  for (pollfd ready{output_fd_, POLLIN, 0}; ::poll(&ready, 1, 0) > 0 && ReadSome({});) {
  }
  return exit_code_;
}
