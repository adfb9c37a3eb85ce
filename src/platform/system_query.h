#pragma once
#include <string>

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

SystemQuery& GetSystemQuery();
// Installs the implementation used from now on; nullptr restores the built-in one.
void SetSystemQuery(SystemQuery* query);

}  // namespace platform
