#pragma once
#include <cerrno>
#include <string>

#include "platform/installed.h"

namespace platform {

// Opening addresses with the desktop's default handlers.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens the address with its default handler; 0 on success, else an error code.
  virtual int OpenAddress(const std::string& address) = 0;
};

// What a program that installed no shell has: no default handler for anything.
class NoShell : public Shell {
 public:
  int OpenAddress(const std::string&) override { return ENOSYS; }
};

inline Shell& GetShell() {
  static NoShell none;
  Shell* installed = Installed<Shell>::Get();
  return installed ? *installed : none;
}
// Installs the implementation used from now on; nullptr removes it.
inline void SetShell(Shell* shell) {
  Installed<Shell>::Set(shell);
}

}  // namespace platform
