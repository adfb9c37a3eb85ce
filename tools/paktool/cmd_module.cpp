// paktool module: a content module built from a manifest.
#include <stdexcept>

#include "foundation/atomic_file.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"
#include "paktool/commands.h"
#include "paktool/manifest.h"
#include "paktool/record_names.h"
#include "paktool/safe_write.h"

namespace paktool {

namespace {

// Used only in the error text below, to tell the user which key names are accepted.
constexpr const char* kKeyNames = "a key code, A-Z, 0-9 or F1-F24";

// A Windows virtual-key code: a number, or a letter, a digit or F1 to F24.
std::uint32_t KeyCode(const Json& key) {
  // An unsigned number is taken as the code itself, cut to 32 bits; a string must be a name
  // KeyFromName knows, as "F5", and anything else throws.
  if (key.is_number_unsigned()) return static_cast<std::uint32_t>(key.get<std::uint64_t>());
  std::uint32_t code = 0;
  if (key.is_string() && KeyFromName(key.get<std::string>(), code)) return code;
  throw ManifestError("key", "no key " + key.dump() + " (known: " + kKeyNames + ")");
}

std::uint8_t KeyKind(const Json& binding) {
  // A string kind must be a key of KeyKindNames and maps to its number; any other form, or no
  // "kind" at all, is read by NumberField with 1, 2, 2 as its arguments.
  if (binding.contains("kind") && binding["kind"].is_string()) {
    const std::string kind = binding["kind"].get<std::string>();
    const auto it = KeyKindNames().find(kind);
    if (it == KeyKindNames().end())
      throw ManifestError("kind", "is \"interactive\" or \"command\", not \"" + kind + "\"");
    return static_cast<std::uint8_t>(it->second);
  }
  return static_cast<std::uint8_t>(NumberField(binding, "kind", 1, 2, 2));
}

void AddKey(cPakVistle& module, const Json& binding) {
  CheckKeys(binding, {"kind", "key", "command"});
  // "key" has no fallback, unlike "kind" and "command", so its absence is reported here by name.
  if (!binding.contains("key")) throw ManifestError("key", "a key binding needs a \"key\"");
  module.AddKey(KeyKind(binding), KeyCode(binding["key"]), TextField(binding, "command"));
}

// Builds the module; returns the closing line's counts.
std::string BuildModule(cPakFile& pak, const Manifest& manifest) {
  const Json& root = manifest.root();
  CheckKeys(root, {"compression", "scrambling", "text", "files", "variables", "keys", "picture"});
  // The batch lives until BuildModule returns, so it spans every file stored and the Save at the
  // end.
  cPakBatch batch(pak);
  cPakVistle module(&pak, false);
  ForEachEntry(root, "files", [&](const Json& entry) {
    CheckKeys(entry, {"path", "name"});
    std::string name = StoredName(entry);
    // Each file entry gets a fresh chunk index from PAK_NEW_INDEX, so two entries never share a
    // slot.
    cPakVistleFile file(&pak, false, PAK_NEW_INDEX);
    file.Store(name, manifest.ReadBytes(entry, "path"));
  });
  ForEachEntry(root, "variables", [&](const Json& variable) {
    CheckKeys(variable, {"name", "value"});
    std::string name = TextField(variable, "name");
    // An empty name is refused; an empty value is allowed.
    if (name.empty()) throw ManifestError("name", "a variable needs a name");
    module.AddVariable(name, TextField(variable, "value"));
  });
  ForEachEntry(root, "keys", [&](const Json& binding) { AddKey(module, binding); });
  // InField runs the picture store under the name "picture", and its index goes into the module
  // header before Save writes it.
  if (root.contains("picture")) {
    InField("picture",
            [&] { module.Header().pictureIndex = PutPicture(pak, manifest, root["picture"]); });
  }
  if (root.contains("text")) module.HeaderText().text = TextField(root, "text");
  module.Save();
  // The counts come from the manifest's array sizes, not from the pak: 3 "files" entries and no
  // "keys" give "3 files, 0 variables, 0 keys".
  return std::to_string(ArrayField(root, "files").size()) + " files, " +
         std::to_string(ArrayField(root, "variables").size()) + " variables, " +
         std::to_string(ArrayField(root, "keys").size()) + " keys";
}

}  // namespace

int RunModule(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  Manifest manifest(words[1]);
  std::string counts;
  // Check wraps the whole build, so a manifest error raised anywhere inside reaches it.
  manifest.Check([&] {
    WriteNewFile(words[0], [&](const std::string& temp) {
      cPakFile pak(temp, false, ManifestScrambling(manifest.root()),
                   ManifestCompression(manifest.root()), PAK_READ_WRITE);
      counts = BuildModule(pak, manifest);
      // Called inside the WriteNewFile callback, so a refusal throws out of the write before
      // Report runs.
      manifest.RefuseAsOutput(words[0]);
    });
  });
  args.Report("wrote " + words[0] + ": " + counts);
  return 0;
}

}  // namespace paktool
