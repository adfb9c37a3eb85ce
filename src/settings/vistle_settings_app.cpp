// The product's own settings: version, birthday, sign and usage counters.
#include "settings/vistle_settings_app.h"

#include "foundation/registry.h"
#include "platform/cursor.h"

namespace {

cVistleSettings_App* published_app_settings = nullptr;

}  // namespace

cVistleSettings_App* GetVistleSettingsApp() {
  return published_app_settings;
}

cVistleSettings_App::cVistleSettings_App() {
  published_app_settings = this;
}

cVistleSettings_App::cVistleSettings_App(const std::string& saverPakPath)
    : cVistleSettings(saverPakPath) {
  published_app_settings = this;
}

cVistleSettings_App::~cVistleSettings_App() {
  if (published_app_settings == this) published_app_settings = nullptr;
}

void cVistleSettings_App::Load() {
  cVistleSettings::Load();
  cRegistry reg;
  if (reg.OpenKey(registry::Root::LocalMachine, registryKey)) {
    if (auto text = reg.ReadText("Version")) version = *text;
    reg.CloseKey();
  }
  if (!reg.OpenKey(registry::Root::CurrentUser, registryKey)) return;
  // The user has chosen a birthday only when all three values are stored.
  needSign = 0;
  for (auto [name, field] : {std::pair{"BirthMonth", &birthMonth}, std::pair{"BirthDay", &birthDay},
                             std::pair{"Sign", &sign}}) {
    if (auto value = reg.ReadInteger(name)) {
      *field = static_cast<std::int32_t>(*value);
    } else {
      needSign = 1;
    }
  }
  auto low = reg.ReadInteger("S3L");
  auto high = reg.ReadInteger("S3H");
  if (low && high) playTime = (std::uint64_t{*high} << 32) + *low;
  if (auto value = reg.ReadInteger("S5")) runCount = static_cast<std::int32_t>(*value);
  reg.CloseKey();
}

void cVistleSettings_App::Save() {
  cVistleSettings::Save();
  platform::BusyCursor busy;
  try {
    cRegistry reg;
    if (reg.CreateKey(registry::Root::CurrentUser, registryKey)) {
      reg.WriteDword("BirthMonth", static_cast<std::uint32_t>(birthMonth));
      reg.WriteDword("BirthDay", static_cast<std::uint32_t>(birthDay));
      reg.WriteDword("Sign", static_cast<std::uint32_t>(sign));
      reg.CloseKey();
    }
  } catch (...) {
    // As in the base: a failed write keeps the values in memory.
  }
}

void cVistleSettings_App::SaveUsageCounters() {
  try {
    cRegistry reg;
    if (reg.CreateKey(registry::Root::CurrentUser, registryKey)) {
      reg.WriteDword("S3L", static_cast<std::uint32_t>(playTime));
      reg.WriteDword("S3H", static_cast<std::uint32_t>(playTime >> 32));
      reg.WriteDword("S5", static_cast<std::uint32_t>(runCount));
      reg.CloseKey();
    }
  } catch (...) {
    // Like the user's choices, counters that cannot be stored stay in memory only.
  }
}
