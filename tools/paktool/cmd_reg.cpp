// paktool reg: the installer's way to write registry values, and a way to read them back.
#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/registry_store.h"
#include "foundation/atomic_file.h"
#include "paktool/commands.h"

namespace paktool {

namespace {

// The whole .reg file is read into memory; a nonzero Import result throws the text Import put in
// error.
int Import(const std::string& path, Arguments& args) {
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::string error;
  if (registry::Store().Import({bytes.begin(), bytes.end()}, path, &error) != 0)
    throw std::runtime_error(error);
  args.Report("imported " + path + " into " + registry::StoreFolder());
  return 0;
}

// A key named with its root, as in HKEY_CURRENT_USER\Software.
std::pair<registry::Root, std::string> SplitKey(const std::string& key) {
  // With no backslash, split is npos: the whole key is the root name and the path is empty, so
  // "HKEY_CURRENT_USER\Software" gives root "HKEY_CURRENT_USER" and path "Software".
  std::size_t split = key.find('\\');
  auto root = registry::RootFromName(key.substr(0, split));
  if (!root) throw UsageError("a key begins with its root, as in HKEY_CURRENT_USER\\Software");
  return {*root, split == std::string::npos ? "" : key.substr(split + 1)};
}

// Removes a key and its subkeys: how an uninstaller takes back the installation values.
int Delete(const std::string& key, Arguments& args) {
  auto [root, path] = SplitKey(key);
  // An empty path is refused, so a bare root is never deleted.
  if (path.empty()) throw UsageError("name a key below the root");
  registry::Store store;
  // DeleteKey gives 0 on success; any other code is turned into text with the store file's path.
  if (std::uint32_t code = store.DeleteKey(root, path))
    throw std::runtime_error(ErrorText(code) + " " + store.FilePath(root));
  args.Report("deleted " + key + " from " + store.FilePath(root));
  return 0;
}

int Export(const std::string& key, const std::optional<std::string>& output, Arguments& args) {
  auto [root, path] = SplitKey(key);
  registry::Store store;
  // An empty path means the whole root and skips the existence check.
  if (!path.empty() && !store.KeyExists(root, path))
    throw std::runtime_error("no such key: " + key);
  std::string text = store.Export(root, path);
  if (!output) {
    args.out << text;
    // Exit code 1 when writing to the stream failed.
    return args.out ? 0 : 1;
  }
  WriteFileAtomically(*output, [&](cFile& file) {
    file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  });
  args.Report("wrote " + *output + ": " + key);
  return 0;
}

}  // namespace

int RunReg(Arguments& args) {
  std::optional<std::string> output = args.Option("-o");
  const auto& words = args.Positional(2, 2);
  // -o belongs only to export; import or delete with -o fall through to the usage error, as does
  // any other first word.
  if (words[0] == "import" && !output) return Import(words[1], args);
  if (words[0] == "export") return Export(words[1], output, args);
  if (words[0] == "delete" && !output) return Delete(words[1], args);
  throw UsageError("reg import FILE.reg, reg export KEY [-o OUT], or reg delete KEY");
}

}  // namespace paktool
