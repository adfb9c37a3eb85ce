#pragma once
#include <string>
#include <vector>

#include "platform/application.h"

typedef struct _GMainLoop GMainLoop;

namespace platform::gtk {

// The program's GLib main loop. Modal windows run nested loops through it, so Quit ends them
// all and a quitting program never stays inside a dialog.
class AppLoop : public Application {
 public:
  void SetTitle(const std::string& title) override;
  std::string Title() const override { return title_; }
  void Run() override;
  void Quit() override;
  void PresentWindows() override;

  // Runs a nested loop until QuitNested(loop) or Quit; false when the program is quitting.
  bool RunNested(GMainLoop* loop);
  void QuitNested(GMainLoop* loop);
  bool Quitting() const { return quitting_; }

 private:
  std::string title_;
  bool quitting_ = false;
  std::vector<GMainLoop*> running_;
};

}  // namespace platform::gtk
