// The names of the files the program keeps in its content folder itself.
#include "engine/own_files.h"

#include "engine/vistle_manager.h"
#include "foundation/atomic_file.h"
#include "foundation/paths.h"
#include "settings/vistle_settings.h"

namespace {

std::string NameOf(const std::string& path) {
  std::string name;
  // Keeps only the file-name part of the path.
  SplitPath(path, nullptr, &name);
  return name;
}

}  // namespace

bool IsOwnFileName(const std::string& name) {
  // The sync file and safe-replacement temporaries are refused even without settings. The data pak
  // and log names need the settings, and an empty name in them matches nothing.
  if (name == kSyncFileName || IsAtomicTempName(name)) return true;
  const cVistleSettings* settings = GetVistleSettings();
  if (!settings) return false;
  const std::string data = NameOf(settings->opsFile);
  // For example, an opsFile of ".../data.pak" refuses both "data.pak" and "data.pak" followed by
  // kLastGoodSuffix.
  return (!data.empty() && (name == data || name == data + kLastGoodSuffix)) ||
         (!settings->logFile.empty() && name == NameOf(settings->logFile));
}
