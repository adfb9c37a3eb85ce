#pragma once
#include <string>

#include "platform/system_query.h"

namespace platform {

// The machine as Linux tells it: GIO's network monitor and the kernel's DRM devices.
class LinuxSystemQuery : public SystemQuery {
 public:
  bool IsOnline() override;
  std::string DisplayAdapterName() override;
  std::string MultimediaVersion() override { return "None"; }
};

}  // namespace platform
