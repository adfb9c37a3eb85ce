// The measured program: a window of panels, each with a movie control playing the test movie.
#include "movie_host.h"

#include <gtk/gtk.h>
#include <gtkmm/fixed.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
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
#include "platform/gtk/widget_holder.h"

namespace {

class Panel : public platform::Control, public platform::gtk::WidgetHolder {
 public:
  Panel(int width, int height) { fixed.set_size_request(width, height); }
  Gtk::Fixed& Children() override { return fixed; }
  void SetFocus() override {}
  void SendChar(unsigned) override {}
  Gtk::Fixed fixed;
};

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

int ParentOf(const std::filesystem::path& process) {
  std::ifstream stat(process / "stat");
  std::string pid, name, state;
  int parent = 0;
  stat >> pid >> name >> state >> parent;
  return parent;
}

// The proportional memory of this process and everything it started, in kB.
long TreePssKb() {
  std::vector<int> tree{getpid()};
  for (bool grew = true; grew;) {
    grew = false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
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
  gtk_init(nullptr, nullptr);
  Gtk::Main::init_gtkmm_internals();
  Gtk::Window window;
  Gtk::Fixed layout;
  window.add(layout);
  std::vector<std::unique_ptr<Panel>> panels;
  platform::gtk::WebEngine engine;
  std::vector<std::unique_ptr<platform::MovieControl>> movies;
  int framed = 0;
  for (int i = 0; i < count; ++i) {
    panels.push_back(std::make_unique<Panel>(400, 300));
    layout.put(panels.back()->fixed, (i % 2) * 400, (i / 2) * 300);
    movies.push_back(engine.CreateMovieControl(*panels.back()));
    auto* view = static_cast<platform::gtk::MovieView*>(movies.back().get());
    view->SetFirstFrameHandler([&] {
      if (report == MovieHostReport::FirstFrame) {
        std::printf("frame\n");
        std::fflush(stdout);
        _exit(0);  // measured up to here: leave without tearing down
      }
      if (++framed == count) {
        // Let the movies play a while before the memory is read.
        g_timeout_add(2000, [](gpointer) -> gboolean {
          std::printf("pss_kb %ld\n", TreePssKb());
          std::fflush(stdout);
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        }, nullptr);
      }
    });
    movies.back()->LoadMovie(0, movie);
  }
  window.show_all();
  gtk_main();
  return 0;
}
