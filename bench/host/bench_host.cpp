// The time from `saverhost /s` starting to the horoscope movie's first animation frame, on the
// demo installation, against the platform bench's bare WebKitGTK program loading the same movie.
// Run under xvfb-run. The saver's frame is read from its trace log; the peer prints "frame".
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/median.h"
#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(60);
const char* kFrameTrace = "cVistlePlayer::EventHandler_OnFirstFrame, channel=0";

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs a preparing step to its end; false (with its output shown) when it failed.
bool Run(const std::vector<std::string>& words) {
  ChildProcess step(words);
  std::optional<int> code = step.Wait(std::chrono::minutes(5));
  if (code == 0) return true;
  std::fprintf(stderr, "bench_host: %s failed:\n%s\n", words[0].c_str(), step.Output().c_str());
  return false;
}

// Whether the file holds `text`; `seen` keeps what was read, so each call reads only what is new.
bool FileHolds(const std::string& path, const std::string& text, std::string& seen) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  file.seekg(static_cast<std::streamoff>(seen.size()));
  seen.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return seen.find(text) != std::string::npos;
}

// One start of the saver: the time to the frame's trace line, then SIGTERM ends it. Each start
// begins from the installed data pak, since a show moves the rotation on to the next module.
std::optional<double> SaverFirstFrame(const std::string& root, const std::string& installedPak) {
  const std::string log = root + "/saverhost.log";
  std::remove(log.c_str());
  std::filesystem::copy_file(installedPak, root + "/content/index.pak",
                             std::filesystem::copy_options::overwrite_existing);
  const Clock::time_point start = Clock::now();
  ChildProcess saver({root + "/saverhost", "/s"});
  std::string seen;
  std::optional<double> millis;
  while (Clock::now() - start < kLimit) {
    if (FileHolds(log, kFrameTrace, seen)) {
      millis = MillisSince(start);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(saver.Pid(), SIGTERM);
  saver.Wait();
  return millis;
}

std::optional<double> BareFirstFrame(const std::string& bare, const std::string& movie) {
  const Clock::time_point start = Clock::now();
  ChildProcess peer({bare, movie});
  if (!peer.ReadUntil("frame\n", kLimit)) return std::nullopt;
  return MillisSince(start);
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_host needs an X display: run it under xvfb-run -a\n");
    return 2;
  }
  TempFolder folder;
  const std::string root = folder.File("demo");
  const std::string paktool = SAVERHOST_BUILD_DIR "/tools/paktool/paktool";
  // The demo's installation, with updates left to the user so no transfer runs behind the show.
  ::setenv("SAVERHOST_REGISTRY_DIR", (root + "/registry").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", folder.File("cache").c_str(), 1);
  ::setenv("SAVERHOST_LOG_LEVELS", "16", 1);
  WriteWholeFile(folder.File("manual.reg"),
                 "Windows Registry Editor Version 5.00\n\n"
                 "[HKEY_CURRENT_USER\\Software\\Starlight\\Daily Stars]\n"
                 "\"SyncMethod\"=dword:00000001\n");
  if (!Run({SAVERHOST_SOURCE_DIR "/scripts/private-install", SAVERHOST_BUILD_DIR, root,
            "http://127.0.0.1:9"}) ||
      !Run({paktool, "reg", "import", folder.File("manual.reg")})) {
    return 1;
  }
  const std::string movie = SAVERHOST_SOURCE_DIR "/content/horoscope/movie/horoscope.html";
  const std::string installedPak = folder.File("index.pak");
  std::filesystem::copy_file(root + "/content/index.pak", installedPak);

  // One start of each warms the file cache; then the two alternate, so the machine's other work
  // falls on both alike.
  constexpr int kRounds = 5;
  SaverFirstFrame(root, installedPak);
  BareFirstFrame(BARE_WEBKIT_PATH, movie);
  std::vector<double> ours, peer;
  for (int round = 0; round < kRounds; ++round) {
    const std::optional<double> saver = SaverFirstFrame(root, installedPak);
    const std::optional<double> bare = BareFirstFrame(BARE_WEBKIT_PATH, movie);
    if (!saver || !bare) {
      std::fprintf(stderr, "bench_host: a start gave no first frame within %lld s\n",
                   static_cast<long long>(kLimit.count()));
      return 1;
    }
    ours.push_back(*saver);
    peer.push_back(*bare);
  }
  const double saver = Median(ours), bare = Median(peer);
  std::printf("process start to the horoscope movie's first frame, median of %d: "
              "saverhost /s %.1f ms, bare WebKitGTK %.1f ms\n", kRounds, saver, bare);
  std::printf("ratio saver_first_frame_vs_bare_webkit %.3f\n", saver / bare);
  return 0;
}
