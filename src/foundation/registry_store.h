#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

// "HKEY_CURRENT_USER" and so on; also the store's file name without ".reg".
const char* RootName(Root root);
std::optional<Root> RootFromName(const std::string& name);

struct Value {
  enum class Type { String, Dword };
  Type type = Type::String;
  std::string text;
  std::uint32_t dword = 0;

  static Value String(std::string s) { return {Type::String, std::move(s), 0}; }
  static Value Dword(std::uint32_t d) { return {Type::Dword, {}, d}; }
  bool operator==(const Value&) const = default;
};

struct NamedValue {
  std::string name;  // empty for the key's default value
  Value value;
};

struct Key {
  std::string path;  // below the root, '\\'-separated
  std::vector<NamedValue> values;
};

// The parsed text of one .reg document. Lines that cannot be understood are kept out of
// `keys` and reported in `error` ("file:line: problem") so a writer can refuse to drop them.
struct Document {
  std::vector<std::pair<Root, Key>> keys;
  std::string error;
};

Document ParseDocument(const std::string& text, const std::string& file_name);
std::string FormatDocument(Root root, const std::vector<Key>& keys);

// How many times a root file was read and parsed in this process: once per change of the file,
// however many values are read from it.
std::size_t DocumentParses();

// The folder of the store: $SAVERHOST_REGISTRY_DIR, else $XDG_CONFIG_HOME/saverhost/registry.
std::string StoreFolder();

// The registry as one regedit-format file per root. Reads never lock (writes replace the file
// atomically); writes lock the root so several processes can write at once.
class Store {
 public:
  explicit Store(std::string folder = StoreFolder());

  std::string FilePath(Root root) const;
  bool KeyExists(Root root, const std::string& key) const;
  std::optional<Value> Read(Root root, const std::string& key, const std::string& name) const;
  // Each returns 0 or an error code; a damaged file is never rewritten (ERR_CORRUPT).
  std::uint32_t CreateKey(Root root, const std::string& key);
  std::uint32_t Write(Root root, const std::string& key, const std::string& name,
                      const Value& value);
  std::uint32_t DeleteValue(Root root, const std::string& key, const std::string& name);
  // Removes the key with its values and subkeys; a missing key is no error. Returns
  // EINVAL for an empty key (the whole root).
  std::uint32_t DeleteKey(Root root, const std::string& key);
  // Merges a .reg document into the store; `error` says what was wrong.
  std::uint32_t Import(const std::string& text, const std::string& file_name, std::string* error);
  // The key and its subkeys as a .reg document.
  std::string Export(Root root, const std::string& key) const;
  // The damage found in a root's file, empty when it is sound.
  std::string Check(Root root) const;

 private:
  // The parsed root file; shared, because it is parsed again only when the file changed.
  std::shared_ptr<const Document> Load(Root root) const;
  template <typename Change>
  std::uint32_t Modify(Root root, Change change);

  std::string folder_;
};

}  // namespace registry
