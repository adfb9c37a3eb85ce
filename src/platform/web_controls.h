#pragma once
#include <memory>
#include <stdexcept>

#include "platform/browser_control.h"
#include "platform/movie_control.h"

namespace platform {

// Makes movie and browser controls. Each new control fills its parent. All controls of one
// program share one web engine process.
class WebControls {
 public:
  virtual ~WebControls() = default;
  // Both throw std::runtime_error when the control cannot be made.
  virtual std::unique_ptr<MovieControl> CreateMovieControl(Control& parent) = 0;
  virtual std::unique_ptr<BrowserControl> CreateBrowserControl(Control& parent) = 0;
};

namespace detail {

// Until a web engine is installed no control can be made, so players fail with their message.
class NoWebControls : public WebControls {
 public:
  std::unique_ptr<MovieControl> CreateMovieControl(Control&) override { Refuse(); }
  std::unique_ptr<BrowserControl> CreateBrowserControl(Control&) override { Refuse(); }

 private:
  [[noreturn]] static void Refuse() { throw std::runtime_error("No web engine is installed."); }
};

inline WebControls& Refusing() {
  static NoWebControls none;
  return none;
}

inline WebControls*& Current() {
  static WebControls* current = &Refusing();
  return current;
}

}  // namespace detail

inline WebControls& GetWebControls() {
  return *detail::Current();
}
// Installs the implementation used from now on; nullptr restores the one that refuses.
inline void SetWebControls(WebControls* controls) {
  detail::Current() = controls ? controls : &detail::Refusing();
}

}  // namespace platform
