#pragma once
#include <string>

#include "platform/installed.h"

namespace platform {

// Facts about the machine that the engine reports or acts on.
class SystemQuery {
 public:
  virtual ~SystemQuery() = default;
  virtual bool IsOnline() = 0;
  // The display adapter's name; empty when it cannot be told.
  virtual std::string DisplayAdapterName() = 0;
  // The multimedia runtime's version text ("None" where there is none).
  virtual std::string MultimediaVersion() = 0;
};

// What a program that installed no query knows: nothing about the display, and no reason to
// think the network is down, so a transfer tries and reports its own failure.
class UnknownSystem : public SystemQuery {
 public:
  bool IsOnline() override { return true; }
  std::string DisplayAdapterName() override { return {}; }
  std::string MultimediaVersion() override { return "None"; }
};

inline SystemQuery& GetSystemQuery() {
  static UnknownSystem unknown;
  SystemQuery* installed = Installed<SystemQuery>::Get();
  return installed ? *installed : unknown;
}
// Installs the implementation used from now on; nullptr removes it.
inline void SetSystemQuery(SystemQuery* query) {
  Installed<SystemQuery>::Set(query);
}

}  // namespace platform
