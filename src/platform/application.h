#pragma once
#include <string>

namespace platform {

// The program's user-interface loop and its title (the caption of message boxes and the name a
// second instance looks for).
class Application {
 public:
  virtual ~Application() = default;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::string Title() const = 0;
  // Runs the loop on this thread until Quit; returns at once when Quit came first.
  virtual void Run() = 0;
  // Ends Run once the current handler returns; safe from any handler.
  virtual void Quit() = 0;
  // Brings the program's shown windows to the front in the order they were made, modal ones
  // last, so the window the user must answer ends on top.
  virtual void PresentWindows() = 0;
};

}  // namespace platform
