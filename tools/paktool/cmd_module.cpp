#include <stdexcept>

#include "foundation/atomic_file.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"
#include "paktool/commands.h"
#include "paktool/manifest.h"

namespace paktool {

namespace {

// A Windows virtual-key code: a number, or a letter, a digit or F1 to F24.
std::uint32_t KeyCode(const Json& key) {
  if (key.is_number_unsigned()) return static_cast<std::uint32_t>(key.get<std::uint64_t>());
  std::string name = key.is_string() ? key.get<std::string>() : "";
  if (name.size() == 1 &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return static_cast<std::uint32_t>(name[0]);
  if (name.size() >= 2 && name[0] == 'F') {
    long n = ParseNumber(name.substr(1), 1, 24, "function key");
    return static_cast<std::uint32_t>(0x6F + n);
  }
  throw std::runtime_error(
      "manifest: a key binding's \"key\" must be a key code, A-Z, 0-9 or F1-F24");
}

std::uint8_t KeyKind(const Json& binding) {
  if (binding.contains("kind") && binding["kind"].is_string()) {
    std::string kind = binding["kind"].get<std::string>();
    if (kind == "interactive") return 1;
    if (kind == "command") return 2;
    throw std::runtime_error("manifest: \"kind\" is \"interactive\" or \"command\"");
  }
  return static_cast<std::uint8_t>(NumberField(binding, "kind", 1, 2, 2));
}

void BuildModule(cPakFile& pak, const Manifest& manifest) {
  const Json& root = manifest.root();
  cPakBatch batch(pak);
  cPakVistle module(&pak, false);
  for (const Json& entry : ArrayField(root, "files")) {
    std::string name = StoredName(entry);
    cPakVistleFile file(&pak, false, PAK_NEW_INDEX);
    file.Store(name, manifest.ReadBytes(TextField(entry, "path")));
  }
  for (const Json& variable : ArrayField(root, "variables")) {
    std::string name = TextField(variable, "name");
    if (name.empty()) throw std::runtime_error("manifest: a variable needs a \"name\"");
    module.AddVariable(name, TextField(variable, "value"));
  }
  for (const Json& binding : ArrayField(root, "keys")) {
    if (!binding.contains("key"))
      throw std::runtime_error("manifest: a key binding needs a \"key\"");
    module.AddKey(KeyKind(binding), KeyCode(binding["key"]), TextField(binding, "command"));
  }
  if (root.contains("picture"))
    module.Header().pictureIndex = PutPicture(pak, manifest, root["picture"]);
  if (root.contains("text")) module.HeaderText().text = TextField(root, "text");
  module.Save();
}

}  // namespace

int RunModule(Arguments& args) {
  const auto& words = args.Positional(2, 2);
  Manifest manifest(words[1]);
  ReplaceFileAtomically(words[0], [&](const std::string& temp) {
    cPakFile pak(temp, false, ManifestScrambling(manifest.root()),
                 ManifestCompression(manifest.root()), PAK_READ_WRITE);
    BuildModule(pak, manifest);
  });
  return 0;
}

}  // namespace paktool
