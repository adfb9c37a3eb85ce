#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pak/pak_file.h"

namespace paktool {

using Json = nlohmann::ordered_json;

// A manifest: its JSON (in written order) and its folder, against which relative paths count.
class Manifest {
 public:
  explicit Manifest(const std::string& path);

  const Json& root() const { return root_; }
  // The file named by a manifest path, relative paths taken from the manifest's folder.
  std::string Resolve(const std::string& path) const;
  std::vector<std::uint8_t> ReadBytes(const std::string& path) const;

 private:
  std::string folder_;
  Json root_;
};

// Typed access that names the offending field on a mistake ("manifest: 'x' must be ...").
std::string TextField(const Json& object, const char* name, const std::string& fallback = "");
std::int64_t NumberField(const Json& object, const char* name, std::int64_t low, std::int64_t high,
                         std::int64_t fallback);
const Json& ArrayField(const Json& object, const char* name);
// A file name stored in a pak: the "name" field, else the base name of "path"; it must be a
// bare file name because it is used to extract the file.
std::string StoredName(const Json& entry);

// Stores a picture entry ({"path", "name", "type"}) as an "IIMG" record with its "IMG" bytes;
// returns the record's index.
std::int32_t PutPicture(cPakFile& pak, const Manifest& manifest, const Json& entry);

// The schemes of a pak built from a manifest: "compression" (default 2) and
// "scrambling" (default 0).
std::uint8_t ManifestCompression(const Json& root);
std::uint8_t ManifestScrambling(const Json& root);

}  // namespace paktool
