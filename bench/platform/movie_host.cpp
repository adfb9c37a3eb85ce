// The measured program: a window of panels, each with a movie control playing the test movie.
#include "movie_host.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/movie_view.h"
#include "platform/gtk/web_engine.h"
#include "web_test_window.h"

namespace {

// Returns the value after the first "Pss:" key in kB, skipping the rest of each other line; it
// gives 0 when the file can't be opened, for instance when the process has already exited.
long PssKbOf(int pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (rollup >> key) {
    if (key == "Pss:" && rollup >> value) return value;
    rollup.ignore(1 << 12, '\n');
  }
  return 0;
}

// The fourth field of /proc/<pid>/stat is the parent's pid; 0 comes back when the file can't be
// read.
int ParentOf(const std::filesystem::path& process) {
  std::ifstream stat(process / "stat");
  std::string pid, name, state;
  int parent = 0;
  stat >> pid >> name >> state >> parent;
  return parent;
}

// The proportional memory of this process and everything it started, in kB.
long TreePssKb() {
  // Scanning repeats until a pass adds nothing, so grandchildren are found whatever order /proc
  // lists them in: with this process 100, child 200 and grandchild 300 listed first, pass one adds
  // 200, pass two adds 300, and pass three ends the loop.
  std::vector<int> tree{getpid()};
  for (bool grew = true; grew;) {
    grew = false;
    // The error code makes an unreadable /proc end the scan instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      // Names such as "self" are not numbers, so atoi gives 0 and they are skipped.
      int pid = std::atoi(entry.path().filename().c_str());
      if (pid <= 0 || std::find(tree.begin(), tree.end(), pid) != tree.end()) continue;
      if (std::find(tree.begin(), tree.end(), ParentOf(entry.path())) != tree.end()) {
        tree.push_back(pid);
        grew = true;
      }
    }
  }
  long sum = 0;
  for (int pid : tree) sum += PssKbOf(pid);
  return sum;
}

}  // namespace

int RunMovies(int count, const std::string& movie, MovieHostReport report) {
  TestWindow window(800, 600);
  std::vector<std::unique_ptr<TestPanel>> panels;
  platform::gtk::WebEngine engine;
  std::vector<std::unique_ptr<platform::MovieControl>> movies;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  int framed = 0;
  for (int i = 0; i < count; ++i) {
    // Two columns of 400 x 300: panels 0 to 3 sit at (0,0), (400,0), (0,300) and (400,300),
    // filling the 800 x 600 window.
    panels.push_back(std::make_unique<TestPanel>(window, (i % 2) * 400, (i / 2) * 300, 400, 300));
    movies.push_back(engine.CreateMovieControl(*panels.back()));
    auto* view = static_cast<platform::gtk::MovieView*>(movies.back().get());
    // The handler is set before LoadMovie so an early first frame is not missed; it captures
    // framed, count and loop by reference, and they stay alive while the loop runs.
    view->SetFirstFrameHandler([&] {
      if (report == MovieHostReport::FirstFrame) {
        std::printf("frame\n");
        std::fflush(stdout);
        _exit(0);  // measured up to here: leave without tearing down
      }
      if (++framed == count) {
        // Let the movies play a while before the memory is read.
        g_timeout_add(2000, [](gpointer loop) -> gboolean {
          std::printf("pss_kb %ld\n", TreePssKb());
          std::fflush(stdout);
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        }, loop);
      }
    });
    movies.back()->LoadMovie(0, movie);
  }
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
