// paktool brand: appends the saver pak, built from a manifest, to a program file.
#include <fstream>
#include <stdexcept>

#include "foundation/file_finder.h"
#include "pak/pak_append.h"
#include "pak/pak_saver.h"
#include "paktool/commands.h"
#include "paktool/manifest.h"

namespace paktool {

namespace {

// Fills link slot i; the caption is set only when present, and keys other than target, caption and
// rect are refused.
void AddLink(cPakSettingsFXS& record, std::size_t i, const Json& link) {
  CheckKeys(link, {"target", "caption", "rect"});
  record.LinkTarget(static_cast<int>(i)).text = TextField(link, "target");
  if (link.contains("caption"))
    record.LinkCaption(static_cast<int>(i)).text = TextField(link, "caption");
  const Json& rect = ArrayField(link, "rect");
  // The rect must be exactly four integers, in left, top, right, bottom order.
  if (rect.size() != 4 ||
      !std::all_of(rect.begin(), rect.end(), [](const Json& v) { return v.is_number_integer(); }))
    throw ManifestError("rect", "is [left, top, right, bottom]");
  record.Record().links[i].rect = {rect[0].get<std::int32_t>(), rect[1].get<std::int32_t>(),
                                   rect[2].get<std::int32_t>(), rect[3].get<std::int32_t>()};
}

void BuildSettings(cPakFile& pak, const Manifest& manifest, const Json& settings) {
  CheckKeys(settings, {"caption", "picture", "links"});
  cPakSettingsFXS record(&pak, false);
  if (settings.contains("caption")) record.Caption().text = TextField(settings, "caption");
  if (settings.contains("picture")) {
    InField("picture",
            [&] { record.Record().pictureIndex = PutPicture(pak, manifest, settings["picture"]); });
  }
  // The count is checked against PAK_LINKS before any link is written.
  if (ArrayField(settings, "links").size() > PAK_LINKS)
    throw ManifestError("links", "at most 10 links");
  // i advances once per entry, so the links fill the slots in manifest order.
  std::size_t i = 0;
  ForEachEntry(settings, "links", [&](const Json& link) { AddLink(record, i++, link); });
  record.Save();
}

void BuildSaverPak(const std::string& path, const Manifest& manifest) {
  const Json& root = manifest.root();
  CheckKeys(root, {"title", "company", "preview", "settings"});
  cPakFile_Saver pak(path, false, PAK_SCRAMBLING_NONE, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  cPakBatch batch(pak);
  cPakSaverInfo& info = pak.Info();
  info.Record().value = 2;  // as branding writes them
  info.Record().last = 6;
  info.Text(1).text = TextField(root, "title");
  info.Text(2).text = TextField(root, "company");
  // Checked after both texts are stored, by reading them back through Title and Company.
  if (info.Title().empty() || info.Company().empty())
    throw ManifestError("title", "\"title\" and \"company\" name the settings' registry key");
  if (root.contains("preview")) {
    InField("preview", [&] {
      info.Record().previewIndex = PutPicture(pak, manifest, root["preview"]);
      info.Text(5).text = TextField(root["preview"], "path");
    });
  }
  info.Save();
  InField("settings", [&] {
    // Without "settings" the record is built from an empty object, so a settings record is still
    // saved.
    BuildSettings(pak, manifest, root.contains("settings") ? root["settings"] : Json::object());
  });
}

// Only an ELF program can carry a saver pak that it then reads from itself.
void RefuseNonProgram(const std::string& program) {
  if (!FileExists(program)) throw std::runtime_error("no such program: " + program);
  // Zero-initialised; a file shorter than four bytes fails the read and is refused.
  char magic[4] = {};
  std::ifstream file(program, std::ios::binary);
  if (!file.read(magic, sizeof magic) || std::string(magic, 4) !=
                                             "\x7f"
                                             "ELF")
    throw std::runtime_error(program + " is not an ELF program; brand the saverhost program");
}

}  // namespace

int RunBrand(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  const std::string& program = words[0];
  RefuseNonProgram(program);
  Manifest manifest(words[1]);
  // The pak is built in a temporary file beside the program and then appended; the temporary is
  // deleted on failure, with the exception rethrown, and again after success.
  std::string temp = program + ".paktool-pak";
  try {
    manifest.Check([&] { BuildSaverPak(temp, manifest); });
    // Checked after the build and before anything is appended to the program.
    manifest.RefuseAsOutput(program);
    AppendPak(program, temp);
  } catch (...) {
    DeleteFileCode(temp);
    throw;
  }
  DeleteFileCode(temp);
  // Printed only without -q; a missing title or company prints as an empty string.
  args.Report("wrote " + program + ": saver pak of \"" +
              manifest.root().value("title", std::string()) + "\" by \"" +
              manifest.root().value("company", std::string()) + "\"");
  return 0;
}

}  // namespace paktool
