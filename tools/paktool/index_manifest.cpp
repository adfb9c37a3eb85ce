// paktool data and sync: the data pak and the sync file built from a manifest.
#include "paktool/index_manifest.h"

#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/pak_ops.h"
#include "engine/pak_sync.h"
#include "paktool/safe_write.h"
#include "foundation/date_time.h"
#include "paktool/record_names.h"

namespace paktool {

namespace {

[[noreturn]] void Fail(const char* field, const std::string& what) {
  throw ManifestError(field, what);
}

// Accepts 0..0xFFFFFFFF. An absent field keeps `current`, so a manifest changes only the fields it
// names.
std::uint32_t U32(const Json& object, const char* name, std::uint32_t current) {
  return static_cast<std::uint32_t>(NumberField(object, name, 0, 0xFFFFFFFF, current));
}

// The same as U32 for signed fields, with the full int32 range allowed.
std::int32_t I32(const Json& object, const char* name, std::int32_t current) {
  return static_cast<std::int32_t>(NumberField(object, name,
                                               std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max(), current));
}

// A number of 100-nanosecond ticks since 1601, or local time "YYYY-MM-DD[ hh:mm:ss]".
std::uint64_t TimeField(const Json& object, const char* name, std::uint64_t current) {
  // An absent field, or a non-string value, goes through NumberField. So a bare tick count is
  // accepted, and a value such as true fails there as "must be a whole number".
  if (!object.contains(name) || !object[name].is_string()) {
    return static_cast<std::uint64_t>(NumberField(object, name, 0,
                                                  std::numeric_limits<std::int64_t>::max(),
                                                  static_cast<std::int64_t>(current)));
  }
  const std::string text = object[name].get<std::string>();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // sscanf returns how many fields it filled. Only 3 (date alone, where the time stays 00:00:00)
  // or 6 (date and time) are accepted; "YYYY-MM-DD hh:mm" fills 5 and is refused.
  const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day,
                                 &hour, &minute, &second);
  const std::uint64_t ticks =
      fields == 3 || fields == 6 ? FromParts(year, month, day, hour, minute, second, 0) : 0;
  // A zero tick count from FromParts is treated the same as text that did not parse.
  if (ticks == 0) Fail(name, "is not a time \"YYYY-MM-DD[ hh:mm:ss]\"");
  return ticks;
}

// The field as a text, or `text` left as it is when absent.
void TextInto(const Json& object, const char* name, PakStringRef& text) {
  // A field that is present but not a string fails inside TextField. An absent field leaves the
  // stored text as it was.
  if (object.contains(name)) text.text = TextField(object, name);
}

// The names that a field takes, for its error message.
std::string Known(const NameTable& names) {
  std::string list;
  // Joins the table's names with ", " and no trailing separator, for example "a, b, c".
  for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// A value given by name from `names`, or as a number.
std::uint32_t NamedValue(const Json& object, const char* name, std::uint32_t current,
                         const NameTable& names) {
  // A number is taken as it is, through U32, and is not checked against the table. Only a string
  // is looked up, and an unknown string lists every known name.
  if (!object.contains(name) || !object[name].is_string()) return U32(object, name, current);
  auto it = names.find(object[name].get<std::string>());
  if (it == names.end())
    Fail(name, "has no value " + object[name].dump() + " (known: " + Known(names) + ")");
  return it->second;
}

// A non-array value, or no "flags" field, is read as a plain number. An array is ORed together
// name by name, so [] gives 0, repeating a name changes nothing, and a non-string element is
// reported like an unknown name.
std::uint32_t Flags(const Json& object, std::uint32_t current) {
  const NameTable& names = RecordFlagNames();
  if (!object.contains("flags") || !object["flags"].is_array()) {
    return U32(object, "flags", current);
  }
  std::uint32_t flags = 0;
  for (const Json& name : object["flags"]) {
    auto it = name.is_string() ? names.find(name.get<std::string>()) : names.end();
    if (it == names.end())
      Fail("flags", "has no flag " + name.dump() + " (known: " + Known(names) + ")");
    flags |= it->second;
  }
  return flags;
}

// "channel" is required and bounded to 0..PAK_CHANNELS - 1, which makes the array index below
// valid. The other fields overwrite the channel only when present.
void ApplyChannel(const Json& entry, PakEdition& edition) {
  CheckKeys(entry,
            {"channel", "enabled", "rect", "unused", "interleaveInterval", "interleaveCount"});
  if (!entry.contains("channel")) Fail("channel", "is needed");
  PakChannelEntry& channel =
      edition.channels[NumberField(entry, "channel", 0, PAK_CHANNELS - 1, 0)];
  if (entry.contains("enabled")) {
    if (!entry["enabled"].is_boolean()) Fail("enabled", "must be true or false");
    channel.enabled = entry["enabled"].get<bool>() ? 1 : 0;
  }
  if (entry.contains("rect")) {
    const Json& rect = entry["rect"];
    std::int32_t sides[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
      // Comparing the int64 and int32 readings rejects any side outside int32 range; for example,
      // 3000000000 does not survive the narrowing.
      if (!rect.is_array() || rect.size() != 4 || !rect[i].is_number_integer() ||
          rect[i].get<std::int64_t>() != rect[i].get<std::int32_t>()) {
        Fail("rect", "must be [left, top, right, bottom]");
      }
      sides[i] = rect[i].get<std::int32_t>();
    }
    // The rect is replaced only after all four sides have passed, so a bad rect never leaves the
    // channel half-written.
    channel.rect = {sides[0], sides[1], sides[2], sides[3]};
  }
  channel.unused = U32(entry, "unused", channel.unused);
  channel.interleaveInterval = U32(entry, "interleaveInterval", channel.interleaveInterval);
  channel.interleaveCount = U32(entry, "interleaveCount", channel.interleaveCount);
}

// "edition" is required and bounded by PAK_EDITIONS. The three texts are written through
// references that EditionText returns. Errors inside "channels" come back prefixed with
// "channels[i]", because of ForEachEntry.
void ApplyEdition(const Json& entry, cPakEditions& editions) {
  CheckKeys(entry, {"edition", "text", "syncUrl", "statsUrl", "syncInterval", "statsInterval",
                    "channels"});
  if (!entry.contains("edition")) Fail("edition", "is needed");
  const int e = static_cast<int>(NumberField(entry, "edition", 0, PAK_EDITIONS - 1, 0));
  PakEdition& edition = editions.Edition(e);
  TextInto(entry, "text", editions.EditionText(e, cPakEditions::TEXT_FIRST));
  TextInto(entry, "syncUrl", editions.EditionText(e, cPakEditions::TEXT_SYNC_URL));
  TextInto(entry, "statsUrl", editions.EditionText(e, cPakEditions::TEXT_STATS_URL));
  edition.syncInterval = U32(entry, "syncInterval", edition.syncInterval);
  edition.statsInterval = U32(entry, "statsInterval", edition.statsInterval);
  ForEachEntry(entry, "channels", [&](const Json& channel) { ApplyChannel(channel, edition); });
}

// The entry's "id": a chunk index, so not negative.
std::int32_t Id(const Json& entry) {
  if (!entry.contains("id")) Fail("id", "is needed");
  return static_cast<std::int32_t>(
      NumberField(entry, "id", 0, std::numeric_limits<std::int32_t>::max(), 0));
}

// The category comes from NewCategory(id). Fields the entry omits keep whatever that call gave,
// and SaveCategory stores the result under the same id.
void AddCategory(const Json& entry, cVistleIndex& index) {
  CheckKeys(entry, {"id", "first", "second"});
  const std::int32_t id = Id(entry);
  CategoryPtr category = index.NewCategory(id);
  TextInto(entry, "first", category->first);
  TextInto(entry, "second", category->second);
  index.SaveCategory(id, *category);
}

// Every field starts from the record that NewRecord returns, and each present field overwrites it.
// The one exception is recordVersion, whose fallback is INDEX_RECORD_VERSION rather than the
// record's own value.
void AddRecord(const Json& entry, cVistleIndex& index) {
  CheckKeys(entry, {"id",
                    "kind",
                    "editionMask",
                    "channelMask",
                    "category",
                    "installedVersion",
                    "name",
                    "extraText",
                    "url",
                    "fileName",
                    "serverValue1",
                    "flags",
                    "contentType",
                    "playerType",
                    "requiredVersion",
                    "baseId",
                    "duration",
                    "maxImpressions",
                    "maxRunImpressions",
                    "frequency",
                    "maxClicks",
                    "startTime",
                    "endTime",
                    "reportImpressions",
                    "reportClicks",
                    "totalImpressions",
                    "totalClicks",
                    "serverValue2",
                    "serverValue3",
                    "reserved",
                    "downloadResult",
                    "recordVersion",
                    "latestVersion"});
  RecordPtr record = index.NewRecord(Id(entry));
  PakIndexRecord& r = record->data;
  // "kind" takes a name from RecordKindNames or a number, and the value is stored into a one-byte
  // field.
  r.kind = static_cast<std::uint8_t>(NamedValue(entry, "kind", r.kind, RecordKindNames()));
  r.editionMask = U32(entry, "editionMask", r.editionMask);
  r.channelMask = U32(entry, "channelMask", r.channelMask);
  r.category = U32(entry, "category", r.category);
  r.installedVersion = U32(entry, "installedVersion", r.installedVersion);
  TextInto(entry, "name", record->name);
  TextInto(entry, "extraText", record->extraText);
  TextInto(entry, "url", record->url);
  TextInto(entry, "fileName", record->fileName);
  r.serverValue1 = U32(entry, "serverValue1", r.serverValue1);
  // Flags may be given as a list of names from RecordFlagNames, which are ORed together, or as one
  // number.
  r.flags = Flags(entry, r.flags);
  r.contentType = U32(entry, "contentType", r.contentType);
  r.playerType = U32(entry, "playerType", r.playerType);
  r.requiredVersion = U32(entry, "requiredVersion", r.requiredVersion);
  r.baseId = I32(entry, "baseId", r.baseId);
  r.duration = U32(entry, "duration", r.duration);
  r.maxImpressions = U32(entry, "maxImpressions", r.maxImpressions);
  r.maxRunImpressions = U32(entry, "maxRunImpressions", r.maxRunImpressions);
  r.frequency = U32(entry, "frequency", r.frequency);
  r.maxClicks = U32(entry, "maxClicks", r.maxClicks);
  r.startTime = TimeField(entry, "startTime", r.startTime);
  r.endTime = TimeField(entry, "endTime", r.endTime);
  r.reportImpressions = U32(entry, "reportImpressions", r.reportImpressions);
  r.reportClicks = U32(entry, "reportClicks", r.reportClicks);
  r.totalImpressions = U32(entry, "totalImpressions", r.totalImpressions);
  r.totalClicks = U32(entry, "totalClicks", r.totalClicks);
  r.serverValue2 = U32(entry, "serverValue2", r.serverValue2);
  r.serverValue3 = U32(entry, "serverValue3", r.serverValue3);
  r.reserved = U32(entry, "reserved", r.reserved);
  r.downloadResult = U32(entry, "downloadResult", r.downloadResult);
  // Written in the current format unless the manifest says otherwise.
  r.recordVersion = U32(entry, "recordVersion", INDEX_RECORD_VERSION);
  r.latestVersion = U32(entry, "latestVersion", r.latestVersion);
  index.SaveRecord(*record);
}

// With no "ops" object the ops record is not touched. When "ops" is present, its edition is always
// written, defaulting to 0, whereas lastSync and lastStats keep their current values when absent.
void ApplyOps(const Json& root, cPakOps& index) {
  if (!root.contains("ops")) return;
  const Json& entry = root["ops"];
  CheckKeys(entry, {"edition", "lastSync", "lastStats"});
  PakOpsRecord& ops = index.GetOps().Record();
  ops.edition = static_cast<std::uint32_t>(NumberField(entry, "edition", 0, PAK_EDITIONS - 1, 0));
  ops.lastSync = TimeField(entry, "lastSync", ops.lastSync);
  ops.lastStats = TimeField(entry, "lastStats", ops.lastStats);
  index.GetOps().Save();
}

// A cPakBatch over the pak stays alive for the whole fill. Editions are applied and saved once,
// before any category or record is added.
void Fill(const Json& root, cVistleIndex& index) {
  cPakBatch batch(*index.GetPak());
  ForEachEntry(root, "editions",
               [&](const Json& entry) { ApplyEdition(entry, index.GetEditions()); });
  index.GetEditions().Save();
  ForEachEntry(root, "categories", [&](const Json& entry) { AddCategory(entry, index); });
  ForEachEntry(root, "records", [&](const Json& entry) { AddRecord(entry, index); });
}

// Refuses a sync file that would leave an installation without a sync address: its current
// edition's entry is replaced by the file's.
void CheckSyncEditions(const Json& root) {
  constexpr const char* kOverride = "; give --keep-empty-editions to build it all the same";
  // An absent "editions" list counts as empty here too, because ArrayField returns an empty array
  // for it.
  if (ArrayField(root, "editions").empty()) {
    Fail("editions", std::string("none given: the file would cut every installation off from ") +
                         "later updates" + kOverride);
  }
  // Non-object entries are skipped here, and ApplyEdition's CheckKeys reports them later. A
  // missing "syncUrl" reads as "", so it is refused just like an empty one.
  ForEachEntry(root, "editions", [&](const Json& edition) {
    if (edition.is_object() && TextField(edition, "syncUrl").empty())
      Fail("syncUrl", std::string("empty: the file would cut installations of this edition off ") +
                          "from later updates" + kOverride);
  });
}

// The counts come from the manifest's lists, not from the pak. Example: "3 records, 0 categories,
// 1 editions".
std::string Counts(const Json& root) {
  return std::to_string(ArrayField(root, "records").size()) + " records, " +
         std::to_string(ArrayField(root, "categories").size()) + " categories, " +
         std::to_string(ArrayField(root, "editions").size()) + " editions";
}

}  // namespace

std::string BuildIndexPak(const Manifest& manifest, const std::string& path, bool sync,
                          bool keepEmptyEditions) {
  const Json& root = manifest.root();
  // Everything runs inside Check, so a ManifestError from any step is reported as "MANIFEST:
  // FIELD: what". Only a data pak may carry "ops".
  manifest.Check([&] {
    if (sync) {
      CheckKeys(root, {"compression", "scrambling", "editions", "categories", "records"});
      if (!keepEmptyEditions) CheckSyncEditions(root);
    } else {
      CheckKeys(root, {"compression", "scrambling", "ops", "editions", "categories", "records"});
    }
    WriteNewFile(path, [&](const std::string& temp) {
      // The pak is built at the temporary path that WriteNewFile passes in, with the schemes that
      // the manifest names.
      cPakFile pak(temp, false, ManifestScrambling(root), ManifestCompression(root),
                   PAK_READ_WRITE);
      if (sync) {
        cPakSync index(&pak, false);
        Fill(root, index);
      } else {
        cPakOps index(&pak, false);
        Fill(root, index);
        // InField prefixes "ops." onto errors, for example "ops.lastSync: is not a time ...".
        InField("ops", [&] { ApplyOps(root, index); });
      }
      // This runs before the callback returns, so refusing the output path throws out of
      // WriteNewFile.
      manifest.RefuseAsOutput(path);
    });
  });
  return Counts(root);
}

}  // namespace paktool
