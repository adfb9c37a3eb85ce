#include "paktool/manifest.h"

#include <stdexcept>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "imaging/image.h"
#include "pak/pak_image.h"

namespace paktool {

namespace {

[[noreturn]] void Fail(const std::string& text) {
  throw std::runtime_error("manifest: " + text);
}

}  // namespace

Manifest::Manifest(const std::string& path) {
  SplitPath(path, &folder_, nullptr);
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  root_ = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (root_.is_discarded()) Fail("not valid JSON: " + path);
  if (!root_.is_object()) Fail("the top level must be an object");
}

std::string Manifest::Resolve(const std::string& path) const {
  return !path.empty() && path[0] == '/' ? path : JoinPath(folder_, path);
}

std::vector<std::uint8_t> Manifest::ReadBytes(const std::string& path) const {
  return ReadFileBytes(Resolve(path));
}

std::string TextField(const Json& object, const char* name, const std::string& fallback) {
  if (!object.contains(name)) return fallback;
  if (!object[name].is_string()) Fail(std::string("'") + name + "' must be a text");
  return object[name].get<std::string>();
}

std::int64_t NumberField(const Json& object, const char* name, std::int64_t low, std::int64_t high,
                         std::int64_t fallback) {
  if (!object.contains(name)) return fallback;
  const Json& value = object[name];
  if (!value.is_number_integer() || value.get<std::int64_t>() < low ||
      value.get<std::int64_t>() > high)
    Fail(std::string("'") + name + "' must be a whole number from " + std::to_string(low) + " to " +
         std::to_string(high));
  return value.get<std::int64_t>();
}

const Json& ArrayField(const Json& object, const char* name) {
  static const Json empty = Json::array();
  if (!object.contains(name)) return empty;
  if (!object[name].is_array()) Fail(std::string("'") + name + "' must be a list");
  return object[name];
}

std::string StoredName(const Json& entry) {
  if (!entry.is_object()) Fail("a file entry must be an object with a \"path\"");
  std::string path = TextField(entry, "path");
  if (path.empty()) Fail("a file entry needs a \"path\"");
  std::string name;
  SplitPath(path, nullptr, &name);
  name = TextField(entry, "name", name);
  if (!IsBareFileName(name)) Fail("'" + name + "' is not a bare file name");
  return name;
}

std::int32_t PutPicture(cPakFile& pak, const Manifest& manifest, const Json& entry) {
  std::string name = StoredName(entry);
  std::vector<std::uint8_t> bytes = manifest.ReadBytes(TextField(entry, "path"));
  cPakImage picture(&pak, false, PAK_NEW_INDEX);
  picture.FileName().text = name;
  picture.Record().imageType =
      static_cast<std::uint8_t>(NumberField(entry, "type", 0, 2, GetImageType(name)));
  picture.SetImage(bytes);
  return picture.Index();
}

std::uint8_t ManifestCompression(const Json& root) {
  std::int64_t compression = NumberField(root, "compression", 0, 2, PAK_COMPRESSION_ZLIB);
  return static_cast<std::uint8_t>(compression);
}

std::uint8_t ManifestScrambling(const Json& root) {
  return static_cast<std::uint8_t>(NumberField(root, "scrambling", 0, 1, PAK_SCRAMBLING_NONE));
}

}  // namespace paktool
