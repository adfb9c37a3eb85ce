// Measures the time from Cancel to the end of Download while the server sends nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <vector>

#include "support/temp_folder.h"
#include "support/test_server.h"
#include "update/vistle_comm.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 25;
  TempFolder folder;
  TestServer server;
  // The handler writes no response of its own, so the download waits on a silent server.
  server.server.Get("/silent", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  server.Start();

  std::vector<double> millis;
  for (int round = 0; round < kRounds; ++round) {
    // A new comm each round keeps one round's cancel from carrying into the next.
    cVistleComm comm(folder.File("download.log"));
    // Download blocks, so it runs on its own thread while this one cancels it.
    auto done = std::async(std::launch::async, [&] {
      return comm.Download(server.Address("/silent"), folder.File("file"), "Silent");
    });
    while (comm.GetStatusText() != "Silent") std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the request settle
    auto start = Clock::now();
    comm.Cancel();
    done.get();
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // After sorting, front and back are the extremes and index 12 of 25 is the median.
  std::sort(millis.begin(), millis.end());
  std::printf(
      "cancel latency over %d stalled downloads: min %.3f ms, median %.3f ms, max %.3f ms\n",
      kRounds, millis.front(), millis[millis.size() / 2], millis.back());
  return 0;
}
