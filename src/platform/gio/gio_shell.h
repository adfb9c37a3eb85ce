#pragma once
#include <string>

#include "platform/shell.h"

namespace platform {

// Opens addresses with GIO's default handlers.
class GioShell : public Shell {
 public:
  int OpenAddress(const std::string& address) override;
};

}  // namespace platform
