#pragma once
#include <string>

namespace platform {

// Opening addresses with the desktop's default handlers.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens the address with its default handler; 0 on success, else an error code.
  virtual int OpenAddress(const std::string& address) = 0;
};

Shell& GetShell();
// Installs the implementation used from now on; nullptr restores the built-in one.
void SetShell(Shell* shell);

}  // namespace platform
