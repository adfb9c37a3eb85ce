// What an administrator is told when the installation is not complete.
#include "host/installation_check.h"

#include <stdexcept>

#include "foundation/file_finder.h"
#include "foundation/paths.h"
#include "foundation/registry_store.h"
#include "settings/vistle_settings.h"

namespace {

// The values without which no update can run.
constexpr const char* kRequiredValues[] = {"OpsFile", "VistleDir", "DownloadDir"};

}  // namespace

std::string UnbrandedProgramText() {
  const std::string program = ProgramPath();
  // The program's path appears twice: once as what lacks a pak, once inside the paktool command to
  // run.
  return program +
         " has no saver pak, so it cannot find its settings; brand it first: " + "paktool brand " +
         program + " MANIFEST (see man paktool).";
}

void CheckInstallation(const cVistleSettings& settings) {
  const registry::Store store;
  const registry::Root root = registry::Root::LocalMachine;
  const std::string file = store.FilePath(root);
  const std::string key = std::string(registry::RootName(root)) + "\\" + settings.registryKey;
  // Check returns an empty text when the store is sound; otherwise that text is the error, before
  // any key is looked up.
  if (std::string damage = store.Check(root); !damage.empty()) throw std::runtime_error(damage);
  if (!store.KeyExists(root, settings.registryKey)) {
    throw std::runtime_error("the installation values are missing: no key " + key + " in " + file +
                             "; write them with: paktool reg import FILE.reg");
  }
  // Values are checked in order, and the first one missing throws, so only that one is reported.
  for (const char* name : kRequiredValues) {
    if (!store.Read(root, settings.registryKey, name)) {
      throw std::runtime_error("the installation value \"" + std::string(name) +
                               "\" is missing under " + key + " in " + file);
    }
  }
}
