// Measures the time from Cancel to the end of Download while the server sends nothing; the last
// line sets the median against 100 ms, the longest a user should wait for a cancelled transfer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "support/test_server.h"
#include "support/wait_until.h"
#include "update/vistle_comm.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 25;
  TempFolder folder;
  TestServer server;
  server.server.Get("/silent", [&](const httplib::Request&, httplib::Response&) { server.Hold(); });
  server.Start();

  std::vector<double> millis;
  for (int round = 0; round < kRounds; ++round) {
    cVistleComm comm(folder.File("download.log"));
    auto done = std::async(std::launch::async, [&] {
      return comm.Download(server.Address("/silent"), folder.File("file"), "Silent");
    });
    if (!WaitUntil([&] { return comm.GetStatusText() == "Silent"; })) {
      comm.Cancel();
      std::fprintf(stderr, "the download did not start within 10 s\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the request settle
    auto start = Clock::now();
    comm.Cancel();
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // The transfer thread cannot be joined: leave without waiting for it.
      std::fprintf(stderr, "Cancel did not end the download within 10 s\n");
      std::_Exit(1);
    }
    done.get();
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(millis.begin(), millis.end());
  std::printf(
      "cancel latency over %d stalled downloads: min %.3f ms, median %.3f ms, max %.3f ms\n",
      kRounds, millis.front(), millis[millis.size() / 2], millis.back());
  std::printf("ratio cancel_ms_vs_100ms %.3f\n", millis[millis.size() / 2] / 100.0);
  return 0;
}
