// Taking records from a sync file into the local index.
#include <cstddef>
#include <cstring>

#include "engine/own_files.h"
#include "engine/vistle_index.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "settings/vistle_settings.h"

namespace {

// These pin the field offsets that the raw byte ranges below rely on, so a layout change fails to
// compile instead of copying the wrong bytes.
static_assert(offsetof(PakIndexRecord, serverValue1) == 53);
static_assert(offsetof(PakIndexRecord, duration) == 77);
static_assert(offsetof(PakIndexRecord, reportImpressions) == 113);

// Copies `size` bytes at `offset` of the stored record.
void CopyBytes(PakIndexRecord& to, const PakIndexRecord& from, std::size_t offset,
               std::size_t size) {
  // The ranges used are contiguous: 53 + 24 = 77 and 77 + 36 = 113, so the three copies in
  // AddFromServer cover one span from 53 to 145.
  std::memcpy(reinterpret_cast<std::uint8_t*>(&to) + offset,
              reinterpret_cast<const std::uint8_t*>(&from) + offset, size);
}

// Only the texts move; each local PakStringRef keeps its own index.
void CopyTexts(VistleRecord& to, const VistleRecord& from) {
  to.name.text = from.name.text;
  to.extraText.text = from.extraText.text;
  to.url.text = from.url.text;
  to.fileName.text = from.fileName.text;
}

// The module file is joined to the content folder, so a server's name must name a file there,
// and not one the program keeps there itself.
bool AcceptsFileName(const VistleRecord& server) {
  const std::string& name = server.fileName.str();
  const char* problem = !IsBareFileName(name) ? "is not a bare name"
                        : IsOwnFileName(name) ? "names one of the program's own files"
                                              : nullptr;
  if (!problem) return true;
  const std::string line = "Refused index: " + server.name.str() + " (file name \"" + name +
                           "\" " + problem + ")";
  LogMessage(LOG_ERROR, "%s", line);
  // A refusal also goes to the log file named in the settings when there is one.
  if (const cVistleSettings* settings = GetVistleSettings(); settings && !settings->logFile.empty())
    LogToFile(LOG_ERROR, settings->logFile, line.c_str());
  return false;
}

}  // namespace

bool cVistleIndex::AddFromServer(VistleRecord& local, const VistleRecord& server) {
  if (!AcceptsFileName(server)) {
    // The local record's own id is used, before anything from the server is copied into it.
    pak_->Delete(TAG_INDX, static_cast<std::int32_t>(local.data.id));
    return false;
  }
  PakIndexRecord& to = local.data;
  const PakIndexRecord& from = server.data;
  to.kind = from.kind;
  to.id = from.id;
  to.editionMask = from.editionMask;
  to.channelMask = from.channelMask;
  to.installedVersion = from.installedVersion;
  to.latestVersion = from.latestVersion;
  CopyBytes(to, from, offsetof(PakIndexRecord, serverValue1), 24);
  CopyBytes(to, from, offsetof(PakIndexRecord, duration), 36);
  // Unlike an update, adding takes the server's report and total counters as well.
  CopyBytes(to, from, offsetof(PakIndexRecord, reportImpressions), 32);
  CopyTexts(local, server);
  to.recordVersion = INDEX_RECORD_VERSION;
  SaveRecord(local);
  return true;
}

// Nothing happens unless the server's version is newer; the file name is checked (and a refusal
// logged) only then. A refused update leaves the local record in place.
bool cVistleIndex::UpdateFromServer(VistleRecord& local, const VistleRecord& server) {
  PakIndexRecord& to = local.data;
  const PakIndexRecord& from = server.data;
  // On the server this field carries the module's current version.
  if (from.installedVersion <= to.installedVersion || !AcceptsFileName(server)) return false;
  to.kind = from.kind;
  to.editionMask = from.editionMask;
  to.channelMask = from.channelMask;
  to.serverValue1 = from.serverValue1;
  to.contentType = from.contentType;
  to.playerType = from.playerType;
  to.requiredVersion = from.requiredVersion;
  to.baseId = from.baseId;
  CopyBytes(to, from, offsetof(PakIndexRecord, duration), 36);
  to.serverValue2 = from.serverValue2;
  to.serverValue3 = from.serverValue3;
  CopyTexts(local, server);
  // The new version goes to latestVersion while installedVersion stays, so the record shows the
  // pending update.
  to.latestVersion = from.installedVersion;
  // The local FLAG_ENABLED bit is kept and all other bits are the server's: local 0x09 with server
  // 0x46 gives 0x47, and after the counter reset below it becomes 0x07.
  to.flags = (to.flags & FLAG_ENABLED) | (from.flags & ~std::uint32_t{FLAG_ENABLED});
  // The newer version has to be fetched.
  to.flags &= ~std::uint32_t{FLAG_INSTALLED};
  if (to.flags & FLAG_RESET_COUNTERS) {
    to.reportImpressions = to.reportClicks = to.totalImpressions = to.totalClicks = 0;
    to.flags &= ~std::uint32_t{FLAG_RESET_COUNTERS};
  }
  SaveRecord(local);
  return true;
}
