// Typed access to the index, category and edition records of a data or sync pak.
#include "engine/vistle_index.h"

#include <strings.h>

#include <exception>

#include "foundation/date_time.h"

namespace {

// A record passes when it shares at least one edition bit and one channel bit with the masks, has
// the asked kind (or kind is -1), carries at least one of the required flags and none of the
// excluded ones; for example, required FLAG_SCHEDULED and excluded FLAG_DELETED takes a scheduled
// record only while it is not also deleted.
bool Matches(const PakIndexRecord& r, std::uint32_t editionMask, std::uint32_t channelMask,
             int kind, std::uint32_t requiredFlags, std::uint32_t excludedFlags) {
  return (r.editionMask & editionMask) != 0 && (r.channelMask & channelMask) != 0 &&
         (kind == -1 || r.kind == kind) && (r.flags & requiredFlags) != 0 &&
         (r.flags & excludedFlags) == 0;
}

}  // namespace

cVistleIndex::cVistleIndex(cPakFile* pak, bool readExisting)
    : pak_(pak), editions_(std::make_unique<cPakEditions>(pak, readExisting)) {}

// An exception that leaves a destructor would end the program, so every failure of the flush is
// swallowed here.
cVistleIndex::~cVistleIndex() {
  try {
    FlushCounters();
  } catch (const std::exception&) {
    // A pak that cannot be written (read-only fallback) loses this run's counts.
  }
}

// The texts start as PAK_NO_TEXT and the show window spans 1980 to 2999, and the record is stored
// before it is returned, so a LoadRecord of the same id finds it at once.
RecordPtr cVistleIndex::NewRecord(std::int32_t id) {
  auto record = std::make_unique<VistleRecord>();
  record->data.id = static_cast<std::uint32_t>(id);
  record->data.name = record->data.extraText = record->data.url = record->data.fileName =
      PAK_NO_TEXT;
  record->data.startTime = FromParts(1980, 1, 1, 0, 0, 0, 0);
  record->data.endTime = FromParts(2999, 12, 31, 0, 0, 0, 0);
  SaveRecord(*record);
  return record;
}

// Any exception while reading the chunk or its texts gives null, which ForEachRecord and the
// manager's walks skip.
RecordPtr cVistleIndex::LoadRecord(std::int32_t id) {
  try {
    auto record = std::make_unique<VistleRecord>();
    PakIndexRecord& data = record->data;
    // A shorter chunk of an older format reads with its missing fields zero.
    data = pak_->GetRecord<PakIndexRecord>(TAG_INDX, id);
    data.id = static_cast<std::uint32_t>(id);  // the chunk index is the id, whatever the bytes say
    // A record of an older format gets its latest version set to its installed version, so the
    // upgrade alone never makes it look as if a newer version were waiting.
    if (data.recordVersion < INDEX_RECORD_VERSION) data.latestVersion = data.installedVersion;
    data.recordVersion = INDEX_RECORD_VERSION;
    pak_->LoadText(data.url, record->url);
    pak_->LoadText(data.fileName, record->fileName);
    pak_->LoadText(data.name, record->name);
    pak_->LoadText(data.extraText, record->extraText);
    return record;
  } catch (const std::exception&) {
    return nullptr;
  }
}

template <typename Visit>
void cVistleIndex::ForEachRecord(Visit visit) {
  // Walks the index chunks from -1 until NextIndexAfter answers -1; an unreadable record is
  // skipped and the walk goes on, while a visitor answering false stops it.
  for (std::int32_t id = pak_->NextIndexAfter(TAG_INDX, -1); id != -1;
       id = pak_->NextIndexAfter(TAG_INDX, id)) {
    RecordPtr record = LoadRecord(id);
    if (record && !visit(record)) return;
  }
}

RecordPtr cVistleIndex::FindRecord(std::uint8_t kind, const std::string& name) {
  RecordPtr found;
  ForEachRecord([&](RecordPtr& record) {
    const std::string& own = record->name.str();
    if ((kind == KIND_ANY || record->data.kind == kind) && !own.empty() &&
        strcasecmp(own.c_str(), name.c_str()) == 0) {
      found = std::move(record);
    }
    // Answering false once a match is taken stops the walk, so the first match in directory order
    // wins.
    return !found;
  });
  return found;
}

void cVistleIndex::SaveText(PakStringRef& text, PakTextRef& stored) {
  // A reference without text loses its chunk index, as SaveString does for no text.
  pak_->SaveString(text, text.c_str());
  stored = text.Stored();
}

// The four texts go first, so the record chunk written last carries their current references.
void cVistleIndex::SaveRecord(VistleRecord& record) {
  PakIndexRecord& data = record.data;
  SaveText(record.name, data.name);
  SaveText(record.extraText, data.extraText);
  SaveText(record.url, data.url);
  SaveText(record.fileName, data.fileName);
  pak_->PutRecord(TAG_INDX, static_cast<std::int32_t>(data.id), data);
}

std::uint32_t cVistleIndex::CountRecords(std::uint32_t editionMask, std::uint32_t channelMask,
                                         int kind, std::uint32_t requiredFlags,
                                         std::uint32_t excludedFlags) {
  std::uint32_t count = 0;
  ForEachRecord([&](RecordPtr& record) {
    // The bool result adds 1 for a match and 0 otherwise.
    count += Matches(record->data, editionMask, channelMask, kind, requiredFlags, excludedFlags);
    return true;
  });
  return count;
}

RecordList cVistleIndex::ListRecords(std::uint32_t editionMask, std::uint32_t channelMask, int kind,
                                     std::uint32_t requiredFlags, std::uint32_t excludedFlags,
                                     bool ignoreEndTime, bool ignoreImpressionLimit,
                                     bool ignoreClickLimit) {
  RecordList list;
  // The clock is read once, so every record is compared against the same instant; the end time
  // counts as inclusive.
  const std::uint64_t now = Now().Value();
  ForEachRecord([&](RecordPtr& record) {
    const PakIndexRecord& r = record->data;
    bool keep = Matches(r, editionMask, channelMask, kind, requiredFlags, excludedFlags) &&
                (ignoreEndTime || now <= r.endTime) &&
                (ignoreImpressionLimit || !LimitReached(r.maxImpressions, r.totalImpressions)) &&
                (ignoreClickLimit || !LimitReached(r.maxClicks, r.totalClicks));
    if (keep) list.push_back(static_cast<std::int32_t>(r.id));
    return true;
  });
  return list;
}
