#include <stdexcept>

#include "foundation/file.h"
#include "foundation/registry_store.h"
#include "foundation/atomic_file.h"
#include "paktool/commands.h"

namespace paktool {

namespace {

int Import(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::string error;
  if (registry::Store().Import({bytes.begin(), bytes.end()}, path, &error) != 0)
    throw std::runtime_error(error);
  return 0;
}

int Export(const std::string& key, const std::optional<std::string>& output, std::ostream& out) {
  std::size_t split = key.find('\\');
  auto root = registry::RootFromName(key.substr(0, split));
  if (!root) throw UsageError("a key begins with its root, as in HKEY_CURRENT_USER\\Software");
  std::string path = split == std::string::npos ? "" : key.substr(split + 1);
  registry::Store store;
  if (!path.empty() && !store.KeyExists(*root, path))
    throw std::runtime_error("no such key: " + key);
  std::string text = store.Export(*root, path);
  if (!output) {
    out << text;
    return out ? 0 : 1;
  }
  WriteFileAtomically(*output, [&](cFile& file) {
    file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  });
  return 0;
}

}  // namespace

int RunReg(Arguments& args) {
  std::optional<std::string> output = args.Option("-o");
  const auto& words = args.Positional(2, 2);
  if (words[0] == "import" && !output) return Import(words[1]);
  if (words[0] == "export") return Export(words[1], output, args.out);
  throw UsageError("reg import FILE.reg, or reg export KEY [-o OUT]");
}

}  // namespace paktool
