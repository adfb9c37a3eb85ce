#pragma once

namespace platform {

// The one implementation of an interface that the program installed at start (the host's
// composition root does that); tests install fakes the same way. Null until installed.
template <class Interface>
class Installed {
 public:
  static Interface* Get() { return current_; }
  // nullptr removes the implementation.
  static void Set(Interface* implementation) { current_ = implementation; }

 private:
  static inline Interface* current_ = nullptr;
};

}  // namespace platform
