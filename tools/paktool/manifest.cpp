// Reading the JSON manifests that paktool builds paks from, with errors that name the field.
#include "paktool/manifest.h"

#include <algorithm>
#include <filesystem>

#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "foundation/paths.h"
#include "imaging/image.h"
#include "pak/pak_image.h"

namespace paktool {

namespace {

[[noreturn]] void Fail(const std::string& field, const std::string& text) {
  throw ManifestError(field, text);
}

// "field" inside "outer": "outer.field", "outer[2]" and the like.
std::string Nested(const std::string& outer, const std::string& inner) {
  if (inner.empty()) return outer;
  return outer + (inner[0] == '[' ? "" : ".") + inner;
}

// The first bytes that a picture of that type starts with.
bool LooksLike(int type, const std::vector<std::uint8_t>& bytes) {
  if (type == IMAGE_BITMAP) return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
  if (type == IMAGE_JPEG)
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
  return false;
}

}  // namespace

// folder_ is taken from the path first, so Resolve works relative to the manifest's folder. A
// parse error keeps only the text from "at line ", prefixed with the manifest path.
Manifest::Manifest(const std::string& path) : path_(path) {
  SplitPath(path, &folder_, nullptr);
  if (!FileExists(path)) throw std::runtime_error(path + ": no such manifest");
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  try {
    root_ = Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 3: ..." names the place.
    std::string text = error.what();
    const std::size_t at = text.find("at line ");
    throw std::runtime_error(path + ": not valid JSON " +
                             (at == std::string::npos ? text : text.substr(at)));
  }
  // Only an object is allowed at the top level, because every later lookup reads named fields from
  // the root.
  if (!root_.is_object()) throw std::runtime_error(path + ": the top level must be an object");
}

std::string Manifest::Resolve(const std::string& path) const {
  // A path starting with '/' is used as given, and anything else is joined to the manifest's
  // folder.
  return !path.empty() && path[0] == '/' ? path : JoinPath(folder_, path);
}

// The resolved path is recorded in inputs_ (mutable, so this stays const) so that RefuseAsOutput
// can later refuse to overwrite it. A folder counts as no such file.
std::vector<std::uint8_t> Manifest::ReadBytes(const Json& entry, const char* field) const {
  const std::string given = TextField(entry, field);
  if (given.empty()) Fail(field, "a file path is needed");
  const std::string path = Resolve(given);
  if (!FileExists(path) || std::filesystem::is_directory(path))
    Fail(field, "no such file: " + given + " (" + std::filesystem::absolute(path).string() + ")");
  inputs_.push_back(path);
  return ReadFileBytes(path);
}

// Only a ManifestError is rewrapped with the manifest path. Every other exception passes through
// unchanged.
void Manifest::Check(const std::function<void()>& build) const {
  try {
    build();
  } catch (const ManifestError& error) {
    throw std::runtime_error(path_ + ": " + error.what());
  }
}

void Manifest::RefuseAsOutput(const std::string& output) const {
  std::error_code error;
  // With an error_code, equivalent returns false when the output does not exist yet, so a new file
  // is never refused here.
  if (std::filesystem::equivalent(output, path_, error))
    throw std::runtime_error("the output " + output + " is the manifest; name another file");
  for (const std::string& input : inputs_) {
    if (std::filesystem::equivalent(output, input, error))
      throw std::runtime_error("the output " + output + " is a file that " + path_ +
                               " stores; name another file");
  }
}

void CheckKeys(const Json& object, std::initializer_list<const char*> known) {
  // Fails with an empty field name, so the caller's ForEachEntry or InField supplies the name of
  // the object.
  if (!object.is_object()) Fail("", "must be an object");
  for (const auto& item : object.items()) {
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return item.key() == k; })) {
      std::string names;
      for (const char* k : known) names += (names.empty() ? "" : ", ") + std::string(k);
      Fail(item.key(), "unknown field (known: " + names + ")");
    }
  }
}

void ForEachEntry(const Json& object, const char* name,
                  const std::function<void(const Json&)>& add) {
  // An absent list makes no calls. A ManifestError from entry i is renamed, so "id" becomes
  // "records[2].id".
  const Json& list = ArrayField(object, name);
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      add(list[i]);
    } catch (const ManifestError& e) {
      Fail(Nested(std::string(name) + "[" + std::to_string(i) + "]", e.field), e.text);
    }
  }
}

void InField(const char* name, const std::function<void()>& check) {
  try {
    check();
  } catch (const ManifestError& e) {
    Fail(Nested(name, e.field), e.text);
  }
}

std::string TextField(const Json& object, const char* name, const std::string& fallback) {
  // Only an absent field gives the fallback. A present value that is not a string is an error,
  // even null.
  if (!object.contains(name)) return fallback;
  if (!object[name].is_string()) Fail(name, "must be a text");
  return object[name].get<std::string>();
}

std::int64_t NumberField(const Json& object, const char* name, std::int64_t low, std::int64_t high,
                         std::int64_t fallback) {
  if (!object.contains(name)) return fallback;
  const Json& value = object[name];
  // Bounds are inclusive, and a fractional or non-numeric value is refused with the same message.
  if (!value.is_number_integer() || value.get<std::int64_t>() < low ||
      value.get<std::int64_t>() > high)
    Fail(name,
         "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return value.get<std::int64_t>();
}

const Json& ArrayField(const Json& object, const char* name) {
  // The shared static empty array lets callers iterate an absent list without a special case.
  static const Json empty = Json::array();
  if (!object.contains(name)) return empty;
  if (!object[name].is_array()) Fail(name, "must be a list");
  return object[name];
}

std::string StoredName(const Json& entry) {
  if (!entry.is_object()) Fail("", "must be an object with a \"path\"");
  std::string path = TextField(entry, "path");
  if (path.empty()) Fail("path", "a file path is needed");
  std::string name;
  SplitPath(path, nullptr, &name);
  // An explicit "name" overrides the base name of "path". Either way it must pass IsBareFileName.
  name = TextField(entry, "name", name);
  if (!IsBareFileName(name)) Fail("name", "'" + name + "' is not a bare file name");
  return name;
}

std::int32_t PutPicture(cPakFile& pak, const Manifest& manifest, const Json& entry) {
  CheckKeys(entry, {"path", "name", "type"});
  std::string name = StoredName(entry);
  std::vector<std::uint8_t> bytes = manifest.ReadBytes(entry, "path");
  // "type" is limited to 1..2 only when given. Otherwise GetImageType(name) decides, and a name
  // that yields another type fails on the next line.
  const auto type = static_cast<std::uint8_t>(NumberField(entry, "type", 1, 2, GetImageType(name)));
  if (type != IMAGE_BITMAP && type != IMAGE_JPEG)
    Fail("name", "'" + name + "' is neither .bmp nor .jpg; give \"type\": 1 (BMP) or 2 (JPEG)");
  // The file's first bytes must match the chosen type, so a JPEG named .bmp is refused.
  if (!LooksLike(type, bytes))
    Fail("path", TextField(entry, "path") + " is not a " + (type == IMAGE_JPEG ? "JPEG" : "BMP") +
                     " picture");
  cPakImage picture(&pak, false, PAK_NEW_INDEX);
  picture.FileName().text = name;
  picture.Record().imageType = type;
  picture.SetImage(bytes);
  return picture.Index();
}

std::uint8_t ManifestCompression(const Json& root) {
  // The range check allows 0..2, and then the plain scheme is refused, leaving the two values the
  // error names. The default is zlib.
  std::int64_t compression = NumberField(root, "compression", 0, 2, PAK_COMPRESSION_ZLIB);
  if (compression == PAK_COMPRESSION_PLAIN) Fail("compression", "must be 0 or 2");
  return static_cast<std::uint8_t>(compression);
}

std::uint8_t ManifestScrambling(const Json& root) {
  return static_cast<std::uint8_t>(NumberField(root, "scrambling", 0, 1, PAK_SCRAMBLING_NONE));
}

}  // namespace paktool
