#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "pak/pak_file.h"

namespace paktool {

using Json = nlohmann::ordered_json;

// A mistake in a manifest: the field it is about ("files[2].path", empty for the whole
// manifest) and what is wrong with it.
class ManifestError : public std::runtime_error {
 public:
  ManifestError(std::string field, const std::string& text)
      : std::runtime_error(field.empty() ? text : field + ": " + text),
        field(std::move(field)),
        text(text) {}
  const std::string field;
  const std::string text;
};

// A manifest: its JSON (in written order) and its folder, against which relative paths count.
class Manifest {
 public:
  // Reads and parses the file; a syntax error names its line and column.
  explicit Manifest(const std::string& path);

  const std::string& path() const { return path_; }
  const Json& root() const { return root_; }
  // The file named by a manifest path, relative paths taken from the manifest's folder.
  std::string Resolve(const std::string& path) const;
  // The bytes of the file that `field` of `entry` names; a missing file is an error of that field
  // with the path as resolved.
  std::vector<std::uint8_t> ReadBytes(const Json& entry, const char* field) const;
  // Runs `build`; a mistake found there is reported as "MANIFEST: FIELD: what".
  void Check(const std::function<void()>& build) const;
  // Refuses `output` when it is the manifest or a file that the manifest names.
  void RefuseAsOutput(const std::string& output) const;

 private:
  std::string path_;
  std::string folder_;
  Json root_;
  mutable std::vector<std::string> inputs_;
};

// Refuses fields that are not in `known`, so a misspelt field never passes silently.
void CheckKeys(const Json& object, std::initializer_list<const char*> known);
// Runs `add` on each entry of the list `name`; a mistake names the entry ("records[2].id").
void ForEachEntry(const Json& object, const char* name,
                  const std::function<void(const Json&)>& add);
// Runs `check` on the object `name`; a mistake names it ("preview.path").
void InField(const char* name, const std::function<void()>& check);

// Typed access that names the offending field on a mistake.
std::string TextField(const Json& object, const char* name, const std::string& fallback = "");
std::int64_t NumberField(const Json& object, const char* name, std::int64_t low, std::int64_t high,
                         std::int64_t fallback);
const Json& ArrayField(const Json& object, const char* name);
// A file name stored in a pak: the "name" field, else the base name of "path"; it must be a
// bare file name because it is used to extract the file.
std::string StoredName(const Json& entry);

// Stores a picture entry ({"path", "name", "type"}) as an "IIMG" record with its "IMG" bytes;
// returns the record's index. The bytes must be of the image type that the name or "type" says.
std::int32_t PutPicture(cPakFile& pak, const Manifest& manifest, const Json& entry);

// The schemes of a pak built from a manifest: "compression" 0 or 2 (default 2) and
// "scrambling" 0 or 1 (default 0).
std::uint8_t ManifestCompression(const Json& root);
std::uint8_t ManifestScrambling(const Json& root);

}  // namespace paktool
