// paktool brand: appends a saver pak built from a manifest to a program file.
#include <stdexcept>

#include "foundation/file_finder.h"
#include "pak/pak_append.h"
#include "pak/pak_saver.h"
#include "paktool/commands.h"
#include "paktool/manifest.h"

namespace paktool {

namespace {

void BuildSettings(cPakFile& pak, const Manifest& manifest, const Json& settings) {
  cPakSettingsFXS record(&pak, false);
  if (settings.contains("caption")) record.Caption().text = TextField(settings, "caption");
  if (settings.contains("picture"))
    record.Record().pictureIndex = PutPicture(pak, manifest, settings["picture"]);
  const Json& links = ArrayField(settings, "links");
  if (links.size() > PAK_LINKS) throw std::runtime_error("manifest: at most 10 links");
  for (std::size_t i = 0; i < links.size(); ++i) {
    const Json& link = links[i];
    record.LinkTarget(static_cast<int>(i)).text = TextField(link, "target");
    if (link.contains("caption"))
      record.LinkCaption(static_cast<int>(i)).text = TextField(link, "caption");
    const Json& rect = ArrayField(link, "rect");
    if (rect.size() != 4 ||
        !std::all_of(rect.begin(), rect.end(), [](const Json& v) { return v.is_number_integer(); }))
      throw std::runtime_error("manifest: a link's \"rect\" is [left, top, right, bottom]");
    record.Record().links[i].rect = {rect[0].get<std::int32_t>(), rect[1].get<std::int32_t>(),
                                     rect[2].get<std::int32_t>(), rect[3].get<std::int32_t>()};
  }
  record.Save();
}

void BuildSaverPak(const std::string& path, const Manifest& manifest) {
  const Json& root = manifest.root();
  cPakFile_Saver pak(path, false, PAK_SCRAMBLING_NONE, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
  cPakBatch batch(pak);
  cPakSaverInfo& info = pak.Info();
  info.Record().value = 2;  // as branding writes them
  info.Record().last = 6;
  info.Text(1).text = TextField(root, "title");
  info.Text(2).text = TextField(root, "company");
  if (info.Title().empty() || info.Company().empty())
    throw std::runtime_error("manifest: \"title\" and \"company\" name the settings' registry key");
  if (root.contains("preview")) {
    info.Record().previewIndex = PutPicture(pak, manifest, root["preview"]);
    info.Text(5).text = TextField(root["preview"], "path");
  }
  info.Save();
  BuildSettings(pak, manifest, root.contains("settings") ? root["settings"] : Json::object());
}

}  // namespace

int RunBrand(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  const std::string& program = words[0];
  if (!FileExists(program)) throw std::runtime_error("no such program: " + program);
  Manifest manifest(words[1]);
  std::string temp = program + ".paktool-pak";
  try {
    BuildSaverPak(temp, manifest);
    AppendPak(program, temp);
  } catch (...) {
    DeleteFileCode(temp);
    throw;
  }
  DeleteFileCode(temp);
  return 0;
}

}  // namespace paktool
