#pragma once
#include <string>

// One running instance per identical command line of a user on an X display. The first start
// listens on an abstract Unix socket named after them; a second identical start connects, asks
// the first to show its windows, and ends.
class cSingleInstance {
 public:
  // `name` is "StarwiseScreensaver" followed by the raw command line.
  explicit cSingleInstance(const std::string& name);
  ~cSingleInstance();
  cSingleInstance(const cSingleInstance&) = delete;
  cSingleInstance& operator=(const cSingleInstance&) = delete;

  // True when this is the first instance (or the guard cannot be set up: the saver then runs
  // rather than not at all). False when another instance runs; it was asked to present itself.
  bool IsFirst() const { return first_; }
  // How many requests to present the window arrived since the last call (never blocks).
  int TakePresentRequests();

 private:
  int socket_ = -1;
  bool first_ = true;
};
