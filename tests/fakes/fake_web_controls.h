#pragma once
#include <memory>
#include <stdexcept>
#include <vector>

#include "fakes/fake_browser_control.h"
#include "fakes/fake_movie_control.h"
#include "platform/web_controls.h"

// Makes fake movie and browser controls and keeps a pointer to each (owned by whoever asked for
// it); with `fail` set it refuses as a machine without a web engine would. Installed for the
// test's lifetime.
class FakeWebControls : public platform::WebControls {
 public:
  FakeWebControls() { platform::SetWebControls(this); }
  ~FakeWebControls() override { platform::SetWebControls(nullptr); }

  std::unique_ptr<platform::MovieControl> CreateMovieControl(platform::Control& parent) override {
    Check(parent);
    auto control = std::make_unique<FakeMovieControl>();
    movies.push_back(control.get());
    return control;
  }
  std::unique_ptr<platform::BrowserControl> CreateBrowserControl(
      platform::Control& parent) override {
    Check(parent);
    auto control = std::make_unique<FakeBrowserControl>();
    browsers.push_back(control.get());
    return control;
  }

  bool fail = false;
  std::vector<platform::Control*> parents;
  std::vector<FakeMovieControl*> movies;
  std::vector<FakeBrowserControl*> browsers;

 private:
  void Check(platform::Control& parent) {
    if (fail) throw std::runtime_error("No web engine is installed.");
    parents.push_back(&parent);
  }
};
