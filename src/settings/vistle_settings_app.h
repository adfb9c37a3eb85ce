#pragma once
#include <cstdint>
#include <string>

#include "settings/vistle_settings.h"

// The product's own settings: the installed version, the user's birthday and sign, and the usage
// counters reported to the server.
class cVistleSettings_App : public cVistleSettings {
 public:
  cVistleSettings_App();
  explicit cVistleSettings_App(const std::string& saverPakPath);
  ~cVistleSettings_App() override;

  void Load() override;
  void Save() override;
  void SaveUsageCounters();

  std::string version = "0";
  std::int32_t needSign = 1;
  std::int32_t birthMonth = 0;
  std::int32_t birthDay = 0;
  std::int32_t sign = 0;
  std::uint64_t playTime = 0;
  std::int32_t runCount = 0;
};

// The product's settings; null while none exists.
cVistleSettings_App* GetVistleSettingsApp();
