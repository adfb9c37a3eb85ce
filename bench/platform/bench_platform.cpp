// Memory of one against four playing movie controls, and the time from process start to a
// movie's first animation frame against a bare WebKitGTK program showing the same file.
// Run under xvfb-run. Each measurement runs in a child process started from this one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "movie_host.h"
#include "support/median.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* kTestMovie = R"(<!doctype html>
<style>
  body { margin: 0; background: #012 }
  div { width: 120px; height: 120px; margin: 40px; background: #fd6; border-radius: 20px;
        animation: turn 2s linear infinite }
  @keyframes turn { to { transform: rotate(1turn) } }
</style>
<div></div>
)";

struct Run {
  std::string line;  // the child's first line of output, empty when it gave none in time
  double millis = 0;
};

// Starts `args`, returns its first output line and the time from the start to that line.
Run FirstLine(const std::vector<std::string>& args, int timeoutMs = 60000) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  Clock::time_point start = Clock::now();
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Run run;
  std::string text;
  pollfd wait{out[0], POLLIN, 0};
  while (!failed && text.find('\n') == std::string::npos &&
         poll(&wait, 1, std::max<int>(0, timeoutMs - static_cast<int>(
             std::chrono::duration<double, std::milli>(Clock::now() - start).count()))) > 0) {
    char chunk[256];
    ssize_t got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  run.millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (auto end = text.find('\n'); end != std::string::npos) run.line = text.substr(0, end);
  close(out[0]);
  if (!failed) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  return run;
}

// The median time to the first frame over `rounds` starts; nothing when a start failed.
std::optional<double> FirstFrameMillis(const std::vector<std::string>& args, int rounds) {
  std::vector<double> millis;
  for (int i = 0; i < rounds; ++i) {
    Run run = FirstLine(args);
    if (run.line != "frame") return std::nullopt;
    millis.push_back(run.millis);
  }
  return Median(millis);
}

std::optional<double> PssKb(const std::string& self, const std::string& movie, int movies) {
  Run run = FirstLine({self, "--movies", std::to_string(movies), movie});
  if (run.line.rfind("pss_kb ", 0) != 0) return std::nullopt;
  return std::stod(run.line.substr(7));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--movies") {
    return RunMovies(std::atoi(argv[2]), argv[3], MovieHostReport::Memory);
  }
  if (argc == 3 && std::string(argv[1]) == "--first-frame") {
    return RunMovies(1, argv[2], MovieHostReport::FirstFrame);
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_platform needs an X display: run it under xvfb-run -a\n");
    return 2;
  }
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::string bare = (std::filesystem::path(self).parent_path() / "bench_platform_bare").string();
  TempFolder folder;
  std::string movie = folder.File("movie.html");
  WriteWholeFile(movie, kTestMovie);

  // Shared pages count against every process that maps them, so other programs on the machine
  // move the figures: runs alternate and the medians are compared.
  constexpr int kMemoryRounds = 3;
  std::vector<double> ones, fours;
  for (int i = 0; i < kMemoryRounds; ++i) {
    auto one = PssKb(self, movie, 1);
    auto four = PssKb(self, movie, 4);
    if (!one || !four) {
      std::fprintf(stderr, "bench_platform: a memory run gave no figure\n");
      return 1;
    }
    ones.push_back(*one);
    fours.push_back(*four);
  }
  const double one = Median(ones), four = Median(fours);
  std::printf("pss with 1 movie control playing, median of %d: %.0f kB\n", kMemoryRounds, one);
  std::printf("pss with 4 movie controls playing, median of %d: %.0f kB\n", kMemoryRounds, four);
  std::printf("ratio pss_4_movies_vs_1 %.3f\n", four / one);

  constexpr int kRounds = 5;
  FirstFrameMillis({bare, movie}, 1);  // warms the file cache for both
  auto ours = FirstFrameMillis({self, "--first-frame", movie}, kRounds);
  auto peer = FirstFrameMillis({bare, movie}, kRounds);
  if (!ours || !peer) {
    std::fprintf(stderr, "bench_platform: a first-frame run gave no frame\n");
    return 1;
  }
  std::printf("process start to first movie frame, median of %d: movie control %.1f ms, "
              "bare WebKitGTK %.1f ms\n", kRounds, *ours, *peer);
  std::printf("ratio movie_first_frame_vs_bare_webkit %.3f\n", *ours / *peer);
  return 0;
}
