// paktool dump: each known record printed field by field.
#include <cstring>
#include <functional>
#include <map>

#include "pak/pak_editions.h"
#include "paktool/dump_printer.h"
#include "paktool/listing.h"
#include "paktool/record_names.h"

namespace paktool {

namespace {

// Each Dump function prints its record's fields in a fixed order through the printer, one line per
// field.
void DumpPlug(cDumpPrinter& p, const PakPlugRecord& r) {
  p.Number("value", r.value);
  p.Text("text", r.text);
  p.Picture("pictureIndex", r.pictureIndex);
}

void DumpVar(cDumpPrinter& p, const PakVarRecord& r) {
  p.Text("name", r.name);
  p.Text("value", r.value);
}

void DumpKey(cDumpPrinter& p, const PakKeyRecord& r) {
  // NameOf gives the kind's manifest name from KeyKindNames for the parenthesised meaning; KeyName
  // does the same for the key code.
  p.Named("kind", r.kind, NameOf(KeyKindNames(), r.kind));
  p.HexNamed("keyCode", r.keyCode, KeyName(r.keyCode));
  p.Text("command", r.command);
}

void DumpCont(cDumpPrinter& p, const PakContRecord& r) {
  p.TagField("tag", r.tag);
  p.Number("index", r.index);
  p.Text("fileName", r.fileName);
}

void DumpImage(cDumpPrinter& p, const PakImageRecord& r) {
  p.Text("fileName", r.fileName);
  p.Number("imageType", r.imageType);
  p.Number("imageIndex", r.imageIndex);
  p.Number("unused1", r.unused1);
  p.Number("unused2", r.unused2);
  p.Text("text2", r.text2);
}

void DumpOps(cDumpPrinter& p, const PakOpsRecord& r) {
  p.Number("edition", r.edition);
  p.Time("lastSync", r.lastSync);
  p.Time("lastStats", r.lastStats);
  // One line per channel, PAK_CHANNELS in all, with its two timestamps printed as raw numbers
  // rather than through Time.
  for (int c = 0; c < PAK_CHANNELS; ++c)
    p.Line("channel " + std::to_string(c) + ": lastInterleaved " +
           std::to_string(r.lastInterleaved[c]) + ", lastRegular " +
           std::to_string(r.lastRegular[c]));
}

void DumpSync(cDumpPrinter& p, const PakSyncRecord& r) {
  std::string hex;
  char byte[4];
  // Each byte becomes two hex digits and a space; the 4-byte buffer holds "FF " and its
  // terminator.
  for (std::uint8_t b : r.bytes) std::snprintf(byte, sizeof byte, "%02X ", b), hex += byte;
  p.Line("bytes: " + hex);
}

void DumpEditions(cDumpPrinter& p, const PakEditionTable& r) {
  // Each edition is compared bytewise with the same slot of a freshly made table; an identical one
  // is printed as "as new" and its fields are left out.
  const PakEditionTable fresh = cPakEditions::NewTable();
  for (int e = 0; e < PAK_EDITIONS; ++e) {
    const PakEdition& edition = r.editions[e];
    if (std::memcmp(&edition, &fresh.editions[e], sizeof edition) == 0) {
      p.Line("edition " + std::to_string(e) + ": as new");
      continue;
    }
    p.Line("edition " + std::to_string(e) + ":");
    p.Text("  text", edition.text);
    p.Text("  syncUrl", edition.syncUrl);
    p.Text("  statsUrl", edition.statsUrl);
    p.Number("  syncInterval", edition.syncInterval);
    p.Number("  statsInterval", edition.statsInterval);
    // Every channel of a changed edition is printed on one line, including ones still at their new
    // values.
    for (int c = 0; c < PAK_CHANNELS; ++c) {
      const PakChannelEntry& ch = edition.channels[c];
      p.Line("  channel " + std::to_string(c) + ": enabled " + std::to_string(ch.enabled) +
             ", rect " + std::to_string(ch.rect.left) + ", " + std::to_string(ch.rect.top) + ", " +
             std::to_string(ch.rect.right) + ", " + std::to_string(ch.rect.bottom) + ", unused " +
             std::to_string(ch.unused) + ", interleaveInterval " +
             std::to_string(ch.interleaveInterval) + ", interleaveCount " +
             std::to_string(ch.interleaveCount));
    }
  }
}

void DumpIndex(cDumpPrinter& p, const PakIndexRecord& r) {
  // kind gets its name from RecordKindNames, and flags below are shown in hex with the names
  // FlagNames gives.
  p.Named("kind", r.kind, NameOf(RecordKindNames(), r.kind));
  p.Number("id", r.id);
  p.Hex("editionMask", r.editionMask);
  p.Hex("channelMask", r.channelMask);
  p.Number("category", r.category);
  p.Number("installedVersion", r.installedVersion);
  p.Text("name", r.name);
  p.Text("extraText", r.extraText);
  p.Text("url", r.url);
  p.Text("fileName", r.fileName);
  p.Number("serverValue1", r.serverValue1);
  p.HexNamed("flags", r.flags, FlagNames(r.flags));
  p.Number("contentType", r.contentType);
  p.Number("playerType", r.playerType);
  p.Number("requiredVersion", r.requiredVersion);
  p.Number("baseId", r.baseId);
  p.Number("duration", r.duration);
  p.Number("maxImpressions", r.maxImpressions);
  p.Number("maxRunImpressions", r.maxRunImpressions);
  p.Number("frequency", r.frequency);
  p.Number("maxClicks", r.maxClicks);
  p.Time("startTime", r.startTime);
  p.Time("endTime", r.endTime);
  p.Number("reportImpressions", r.reportImpressions);
  p.Number("reportClicks", r.reportClicks);
  p.Number("totalImpressions", r.totalImpressions);
  p.Number("totalClicks", r.totalClicks);
  p.Number("serverValue2", r.serverValue2);
  p.Number("serverValue3", r.serverValue3);
  p.Number("reserved", r.reserved);
  p.Number("downloadResult", r.downloadResult);
  p.Hex("recordVersion", r.recordVersion);
  p.Number("latestVersion", r.latestVersion);
}

void DumpCategory(cDumpPrinter& p, const PakCategoryRecord& r) {
  p.Text("first", r.first);
  p.Text("second", r.second);
}

void DumpSaver(cDumpPrinter& p, const PakSaverRecord& r) {
  p.Number("value", r.value);
  p.Text("text1", r.text1);
  p.Text("title", r.title);
  p.Text("company", r.company);
  p.Text("text4", r.text4);
  p.Text("text5", r.text5);
  p.Text("previewPath", r.previewPath);
  p.Picture("previewIndex", r.previewIndex);
  p.Number("last", r.last);
}

void DumpSettings(cDumpPrinter& p, const PakSettingsRecord& r) {
  p.Text("caption", r.caption);
  for (int i = 0; i < PAK_LINKS; ++i) {
    const PakLinkEntry& link = r.links[i];
    // A link whose target and caption are both negative is treated as empty and not printed.
    if (link.target.index < 0 && link.caption.index < 0) continue;
    p.Line("link " + std::to_string(i) + ":");
    p.Text("  target", link.target);
    p.Text("  caption", link.caption);
    p.Rect("  rect", link.rect);
  }
  p.Picture("pictureIndex", r.pictureIndex);
  p.Number("value", r.value);
  p.Number("word1", r.word1);
  p.Number("word2", r.word2);
}

// Reads the chunk as the record type and prints it.
template <typename T>
std::function<void(cDumpPrinter&, cPakFile&, std::uint32_t, std::int32_t)> As(
    void (*dump)(cDumpPrinter&, const T&)) {
  // The returned function reads the chunk as T with GetRecord and hands it to the typed dumper, so
  // one map can hold dumpers of different record types.
  return [dump](cDumpPrinter& p, cPakFile& pak, std::uint32_t tag, std::int32_t index) {
    const T record = pak.GetRecord<T>(tag, index);
    dump(p, record);
  };
}

void DumpString(cDumpPrinter& p, cPakFile&, std::uint32_t, std::int32_t index) {
  // A string chunk's own index is passed as a text reference with 0 as its second field, so Text
  // loads and prints the string itself.
  p.Text("text", {index, 0});
}

}  // namespace

void DumpPak(cPakFile& pak, std::ostream& out) {
  // Built once; a tag not in this map is skipped, so only known record types appear in the dump.
  static const std::map<std::uint32_t,
                        std::function<void(cDumpPrinter&, cPakFile&, std::uint32_t, std::int32_t)>>
      dumpers = {
          {TAG_PSTR, DumpString},       {TAG_PLUG, As(DumpPlug)},     {TAG_VAR, As(DumpVar)},
          {TAG_KEY, As(DumpKey)},       {TAG_CONT, As(DumpCont)},     {TAG_IIMG, As(DumpImage)},
          {TAG_OPS, As(DumpOps)},       {TAG_SYNC, As(DumpSync)},     {TAG_EDIT, As(DumpEditions)},
          {TAG_INDX, As(DumpIndex)},    {TAG_CHAN, As(DumpCategory)}, {TAG_SAVR, As(DumpSaver)},
          {TAG_SFXS, As(DumpSettings)},
      };
  cDumpPrinter printer(pak, out);
  const cPakDirectory& directory = pak.Directory();
  // Entries are visited in directory slot order, not grouped by tag.
  for (std::uint32_t slot = 0; slot < directory.Count(); ++slot) {
    const PakDirectoryEntry entry = directory.Entry(static_cast<int>(slot));
    auto dumper = dumpers.find(entry.tag);
    // Deleted entries are skipped even when their tag is known.
    if (entry.deleted || dumper == dumpers.end()) continue;
    printer.Heading(PrintableTag(entry.tag) + " " + std::to_string(entry.index));
    // A record that fails to read prints its error under its heading, and the loop goes on to the
    // next slot.
    try {
      dumper->second(printer, pak, entry.tag, entry.index);
    } catch (const std::exception& e) {
      printer.Line(std::string("<") + e.what() + ">");
    }
  }
}

}  // namespace paktool
