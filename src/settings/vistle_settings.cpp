// cVistleSettings: the settings read from the registry, with the category table.
#include "settings/vistle_settings.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/paths.h"
#include "foundation/registry.h"
#include "foundation/registry_store.h"
#include "pak/pak_saver.h"
#include "platform/cursor.h"

namespace {

// The instance GetVistleSettings hands out. Each constructed instance replaces the one published
// before it, and the pointer is cleared only when that same instance is destroyed.
cVistleSettings* published_settings = nullptr;

// The category table grows by this many entries at a time.
constexpr std::size_t kCategoryBlock = 128;

}  // namespace

cVistleSettings* GetVistleSettings() {
  return published_settings;
}

cVistleSettings::cVistleSettings() : cVistleSettings(ProgramPath()) {}

// The saver pak is opened only inside the inner block, so it is closed again before the key is
// built. A company C and a product P give the key "Software\C\P".
cVistleSettings::cVistleSettings(const std::string& saverPakPath) {
  {
    cPakFile_Saver saver(saverPakPath, true, 0, 2, GENERIC_READ);
    productName = saver.Info().Title();
    companyName = saver.Info().Company();
  }
  registryKey = "Software\\" + companyName + "\\" + productName;
  published_settings = this;
}

cVistleSettings::~cVistleSettings() {
  // This check keeps an older instance that is destroyed late from unpublishing a newer one.
  if (published_settings == this) published_settings = nullptr;
}

// The installation values under LocalMachine are required, and a missing key throws. The user's
// values under CurrentUser are optional, so a missing key there keeps the defaults.
void cVistleSettings::Load() {
  cRegistry reg;
  if (!reg.OpenKey(registry::Root::LocalMachine, registryKey)) {
    // A damaged or unreadable registry file is named, so it can be repaired rather than lost.
    const std::string damage = registry::Store().Check(registry::Root::LocalMachine);
    throw std::runtime_error("Registry keys are missing. Please reinstall this product." +
                             (damage.empty() ? "" : " (" + damage + ")"));
  }
  // A value that is not stored leaves its field as it was before the call.
  for (auto [name, field] : {std::pair{"VistleDir", &vistleDir}, std::pair{"OpsFile", &opsFile},
                             std::pair{"DownloadDir", &downloadDir},
                             std::pair{"HelpFile", &helpFile}, std::pair{"LogFile", &logFile}}) {
    if (auto text = reg.ReadText(name)) *field = *text;
  }
  reg.CloseKey();
  if (reg.OpenKey(registry::Root::CurrentUser, registryKey)) {
    // Stored integers are cut to 8 bits, so a stored 300 is read as 44.
    if (auto value = reg.ReadInteger("Sound")) sound = static_cast<std::uint8_t>(*value);
    if (auto value = reg.ReadInteger("SyncMethod")) syncMethod = static_cast<std::uint8_t>(*value);
    reg.CloseKey();
  }
}

// Only the user's values are written, under CurrentUser; the installation values are never written
// back.
void cVistleSettings::Save() {
  platform::BusyCursor busy;
  try {
    cRegistry reg;
    if (reg.CreateKey(registry::Root::CurrentUser, registryKey)) {
      reg.WriteDword("Sound", sound);
      reg.WriteDword("SyncMethod", syncMethod);
      reg.CloseKey();
    }
  } catch (...) {
    // A failed write keeps the values in memory; the user's choice still applies to this run.
  }
}

const CategoryFlag* cVistleSettings::FindCategory(std::int32_t id) const {
  auto it = std::find_if(categoryFlags.begin(), categoryFlags.end(),
                         [id](const CategoryFlag& flag) { return flag.id == id; });
  return it == categoryFlags.end() ? nullptr : &*it;
}

bool cVistleSettings::HasCategory(std::int32_t id) const {
  return FindCategory(id) != nullptr;
}

// A stored value of 0 cannot be told apart from a missing entry here; HasCategory makes that
// distinction.
std::int32_t cVistleSettings::GetCategory(std::int32_t id) const {
  const CategoryFlag* flag = FindCategory(id);
  return flag ? flag->value : 0;
}

// An existing entry is overwritten in place. A new id is appended with value 0 and then set, and
// `at` already equals its new index because it was taken before the push_back.
std::size_t cVistleSettings::SetCategory(std::int32_t id, std::int32_t value) {
  std::size_t at = categoryFlags.size();
  if (const CategoryFlag* flag = FindCategory(id)) {
    at = static_cast<std::size_t>(flag - categoryFlags.data());
  } else {
    if (categoryFlags.size() == categoryFlags.capacity()) {
      // The table grows in steps of 128, so the 129th entry raises the capacity from 128 to 256.
      // The `flag` pointer is only used in the other branch, so this growth cannot leave it
      // dangling.
      categoryFlags.reserve(categoryFlags.size() + kCategoryBlock);
    }
    categoryFlags.push_back({id, 0});
  }
  categoryFlags[at].value = value;
  return at;
}
