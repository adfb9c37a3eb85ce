// The registry as one regedit-format text file per root, written atomically under a lock.
#include "foundation/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "foundation/atomic_file.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/log.h"
#include "foundation/paths.h"

namespace registry {
namespace {

constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
// RootName indexes this by the enum's order: ClassesRoot 0, CurrentUser 1, LocalMachine 2.
constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                      "HKEY_LOCAL_MACHINE"};

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool SameName(const std::string& a, const std::string& b) {
  return Lower(a) == Lower(b);
}

// Key paths compare without case and without stray separators at either end.
std::string NormalKey(const std::string& key) {
  // For example, "\Control Panel\Desktop\" becomes "Control Panel\Desktop", and a string of only
  // separators becomes empty, meaning the root itself.
  std::size_t first = key.find_first_not_of('\\');
  if (first == std::string::npos) return {};
  return key.substr(first, key.find_last_not_of('\\') - first + 1);
}

bool IsBelow(const std::string& key, const std::string& ancestor) {
  std::string k = Lower(key), a = Lower(ancestor);
  // An empty ancestor matches every key. The separator check keeps "Desktop2" from counting as
  // below "Desktop".
  return a.empty() || k == a ||
         (k.size() > a.size() && k.compare(0, a.size(), a) == 0 && k[a.size()] == '\\');
}

// Parses a quoted string starting at text[pos] == '"'; advances pos past the closing quote.
std::optional<std::string> ParseQuoted(const std::string& text, std::size_t& pos) {
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c == '\\') {
      if (++pos >= text.size()) return std::nullopt;
      c = text[pos];
      if (c == 'n') c = '\n';
    }
    out += c;
  }
  return std::nullopt;
}

std::optional<Value> ParseData(const std::string& data) {
  if (!data.empty() && data[0] == '"') {
    std::size_t pos = 0;
    auto text = ParseQuoted(data, pos);
    // Text after the closing quote makes the whole data invalid.
    if (!text || pos != data.size()) return std::nullopt;
    return Value::String(*text);
  }
  // Between 1 and 8 hex digits are accepted, so the value always fits in 32 bits. For example,
  // "dword:0000001f" gives 31, while "dword:" alone or nine digits are refused.
  if (data.rfind("dword:", 0) == 0 && data.size() > 6 && data.size() <= 14 &&
      data.find_first_not_of("0123456789abcdefABCDEF", 6) == std::string::npos) {
    return Value::Dword(static_cast<std::uint32_t>(std::strtoul(data.c_str() + 6, nullptr, 16)));
  }
  return std::nullopt;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // This is the inverse of ParseQuoted: a quote or backslash gets a backslash in front, and a
    // newline becomes "\n", so a written string reads back unchanged.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

Key* FindKey(std::vector<Key>& keys, const std::string& path) {
  for (Key& k : keys) {
    // The first entry whose path matches without case wins.
    if (SameName(k.path, path)) return &k;
  }
  return nullptr;
}

Key& FindOrAddKey(std::vector<Key>& keys, const std::string& path) {
  if (Key* k = FindKey(keys, path)) return *k;
  // push_back may move earlier elements, so the returned reference is used at once and never kept
  // across another add.
  keys.push_back({path, {}});
  return keys.back();
}

void SetValue(Key& key, const std::string& name, const Value& value) {
  for (NamedValue& v : key.values) {
    // An existing name, in any case, keeps its original spelling and position and only takes the
    // new value.
    if (SameName(v.name, name)) {
      v.value = value;
      return;
    }
  }
  key.values.push_back({name, value});
}

std::vector<Key> KeysOf(const Document& doc) {
  std::vector<Key> keys;
  // The roots are dropped here; Modify only calls this on a document that has no error, and
  // ReadAndParse gives a document with keys of a foreign root an error.
  for (const auto& [root, key] : doc.keys) keys.push_back(key);
  return keys;
}

// Holds an exclusive lock on a root's lock file for the life of the object.
class RootLock {
 public:
  explicit RootLock(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~RootLock() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Replaces the root's file with `text`; 0 or the error code.
std::uint32_t ReplaceFile(const std::string& path, const std::string& text) {
  try {
    // The text goes through WriteFileAtomically. A cFileError is logged and turned into its code,
    // so callers only see a number.
    WriteFileAtomically(path, [&](cFile& file) {
      file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    });
    return 0;
  } catch (const cFileError& e) {
    LogMessage(LOG_ERROR, "Registry file not written: %s", e.what());
    return e.Code();
  }
}

}  // namespace

const char* RootName(Root root) {
  return kRootNames[static_cast<int>(root)];
}

std::optional<Root> RootFromName(const std::string& name) {
  // Full names and short forms are accepted without case, as in "[HKCU\...]".
  static const std::pair<const char*, Root> kAliases[] = {
      {"HKEY_CLASSES_ROOT", Root::ClassesRoot},   {"HKCR", Root::ClassesRoot},
      {"HKEY_CURRENT_USER", Root::CurrentUser},   {"HKCU", Root::CurrentUser},
      {"HKEY_LOCAL_MACHINE", Root::LocalMachine}, {"HKLM", Root::LocalMachine}};
  for (const auto& [alias, root] : kAliases) {
    if (SameName(alias, name)) return root;
  }
  return std::nullopt;
}

Document ParseDocument(const std::string& text, const std::string& file_name) {
  Document doc;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool header_seen = false;
  std::pair<Root, Key>* current = nullptr;
  // Only the first problem is kept, in the form "file:line: problem", for example
  // "HKEY_CURRENT_USER.reg:7: unexpected text".
  auto fail = [&](const std::string& problem) {
    if (doc.error.empty()) doc.error = file_name + ":" + std::to_string(number) + ": " + problem;
  };
  while (std::getline(in, line)) {
    ++number;
    // A UTF-8 byte order mark on the first line is dropped so the header compares equal.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Files with CRLF line ends parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and ';' comments are skipped everywhere, even before the header.
    if (line.empty() || line[0] == ';') continue;
    if (!header_seen) {
      // The first other line must be one of the two headers; otherwise parsing stops at once with
      // no keys.
      header_seen = line == kHeader || line == "REGEDIT4";
      if (!header_seen) fail("not a registry file (expected \"" + std::string(kHeader) + "\")");
      if (!header_seen) return doc;
      continue;
    }
    if (line[0] == '[') {
      // Cleared first, so values after a bad key line are reported as outside a key instead of
      // joining the previous key.
      current = nullptr;
      if (line.back() != ']') {
        fail("unterminated key name");
        continue;
      }
      std::string full = line.substr(1, line.size() - 2);
      std::size_t cut = full.find('\\');
      // For example, "[HKCU\Control Panel\Desktop]" gives CurrentUser and "Control Panel\Desktop",
      // and "[HKLM]" gives LocalMachine with an empty path.
      auto root = RootFromName(full.substr(0, cut));
      if (!root) {
        fail("unknown root in [" + full + "]");
        continue;
      }
      std::string path = cut == std::string::npos ? std::string() : NormalKey(full.substr(cut + 1));
      // Every key line adds an entry, even a repeated one. current always points at the last
      // entry, so it stays valid until the next key line replaces it.
      doc.keys.push_back({*root, {path, {}}});
      current = &doc.keys.back();
      continue;
    }
    std::string name;
    std::size_t pos = 0;
    if (line[0] == '@') {
      // "@" names the default value, kept as the empty name.
      pos = 1;
    } else if (line[0] == '"') {
      auto quoted = ParseQuoted(line, pos);
      if (!quoted) {
        fail("unterminated value name");
        continue;
      }
      name = *quoted;
    } else {
      fail("unexpected text");
      continue;
    }
    std::optional<Value> value;
    // A line without '=' after the name leaves value empty and is reported like bad data.
    if (pos < line.size() && line[pos] == '=') value = ParseData(line.substr(pos + 1));
    if (!value) {
      // Parsing goes on after a bad line so later values still load, but the recorded error makes
      // every write to this root refuse.
      fail("value \"" + name + "\" is not a string or dword");
    } else if (!current) {
      fail("value \"" + name + "\" outside a key");
    } else {
      SetValue(current->second, name, *value);
    }
  }
  // Reached when the text holds only blank or comment lines. Empty text gives no error.
  if (!header_seen && number > 0) fail("not a registry file");
  return doc;
}

std::string FormatDocument(Root root, const std::vector<Key>& keys) {
  std::string out = std::string(kHeader) + "\n";
  for (const Key& key : keys) {
    // A key with an empty path is written as just the root name.
    out += "\n[" + std::string(RootName(root)) + (key.path.empty() ? "" : "\\" + key.path) + "]\n";
    for (const NamedValue& v : key.values) {
      out += v.name.empty() ? "@" : Quote(v.name);
      char dword[16];
      // Eight hex digits match what ParseData accepts. This is computed for every value but used
      // only for dwords.
      std::snprintf(dword, sizeof dword, "%08x", v.value.dword);
      out += v.value.type == Value::Type::Dword ? "=dword:" + std::string(dword)
                                                : "=" + Quote(v.value.text);
      out += "\n";
    }
  }
  return out;
}

std::string StoreFolder() {
  const char* dir = std::getenv("SAVERHOST_REGISTRY_DIR");
  if (dir && *dir) return dir;
  return JoinPath(UserConfigFolder(), "registry");
}

Store::Store(std::string folder) : folder_(std::move(folder)) {}

std::string Store::FilePath(Root root) const {
  return JoinPath(folder_, std::string(RootName(root)) + ".reg");
}

namespace {

// What tells one version of a root file from the next: every write replaces the file by a
// rename, so a new version has a new inode, and an edit in place changes the times.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0, changed = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Both times are combined into nanoseconds so that edits within the same second still differ.
  return FileIdentity{info.st_dev, info.st_ino, info.st_size,
                      info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                      info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
}

// Parsed root files by path, so a file is parsed once per change, not once per value read.
struct ParsedFile {
  FileIdentity identity;
  std::shared_ptr<const Document> document;
};
std::mutex parsed_mutex;
// This is shared by every Store in the process and keyed by full path, so stores on different
// folders never mix.
std::map<std::string, ParsedFile> parsed_files;
// Atomic because parses run outside parsed_mutex.
std::atomic<std::size_t> parse_count{0};

Document ReadAndParse(Root root, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const cFileError& e) {
    // A missing file is an empty root; one that cannot be read must not be taken for one.
    if (e.Code() == ENOENT) return {};
    Document doc;
    doc.error = path + ": cannot be read: " + e.what();
    return doc;
  }
  ++parse_count;
  Document doc = ParseDocument({bytes.begin(), bytes.end()}, path);
  // A file holds one root; keys of another root in it are damage too.
  for (const auto& [key_root, key] : doc.keys) {
    // Only the first problem is kept, as in ParseDocument.
    if (key_root != root && doc.error.empty()) doc.error = path + ": holds a key of another root";
  }
  return doc;
}

}  // namespace

std::size_t DocumentParses() {
  return parse_count;
}

std::shared_ptr<const Document> Store::Load(Root root) const {
  const std::string path = FilePath(root);
  // When the file is missing there is no identity, nothing is cached, and each Load reads again
  // and gets an empty root.
  std::optional<FileIdentity> before = IdentityOf(path);
  if (before) {
    std::lock_guard lock(parsed_mutex);
    auto found = parsed_files.find(path);
    // The shared pointer keeps a returned document alive even after a later change replaces this
    // cache entry.
    if (found != parsed_files.end() && found->second.identity == *before)
      return found->second.document;
  }
  auto doc = std::make_shared<const Document>(ReadAndParse(root, path));
  // Kept only when the file did not change while it was read, and never when it could not be
  // read (permissions may change without a new version of the file).
  if (before && doc->error.find(": cannot be read: ") == std::string::npos &&
      IdentityOf(path) == before) {
    std::lock_guard lock(parsed_mutex);
    parsed_files[path] = {*before, doc};
  }
  return doc;
}

std::string Store::Check(Root root) const {
  return Load(root)->error;
}

bool Store::KeyExists(Root root, const std::string& key) const {
  auto doc = Load(root);
  std::string wanted = NormalKey(key);
  // This also matches keys below the wanted one, so a parent counts as existing through its
  // subkeys.
  return std::any_of(doc->keys.begin(), doc->keys.end(),
                     [&](const auto& k) { return IsBelow(k.second.path, wanted); });
}

std::optional<Value> Store::Read(Root root, const std::string& key, const std::string& name) const {
  auto doc = Load(root);
  // Damage is logged on every read, but values from the lines that parsed are still returned.
  if (!doc->error.empty()) LogMessage(LOG_ERROR, "Registry file damaged: %s", doc->error);
  std::string wanted = NormalKey(key);
  for (const auto& [r, k] : doc->keys) {
    // Repeated entries of a key are searched in file order, and the first matching value wins.
    if (!SameName(k.path, wanted)) continue;
    for (const NamedValue& v : k.values) {
      if (SameName(v.name, name)) return v.value;
    }
  }
  return std::nullopt;
}

// A line break in a key path or value name would end its line in the file and damage the root.
static std::uint32_t CheckName(const std::string& text) {
  // Write passes key and name joined, so both are checked in one call.
  if (text.find_first_of("\r\n") == std::string::npos) return 0;
  LogMessage(LOG_ERROR, "Registry name refused, it holds a line break: %s", text);
  return ERR_BAD_FORMAT;
}

template <typename Change>
std::uint32_t Store::Modify(Root root, Change change) {
  std::error_code ec;
  // An error here is ignored; it shows up as a failure to open the lock file just below.
  std::filesystem::create_directories(folder_, ec);
  // The lock is on a separate file because the root file is replaced by rename: a lock on its old
  // inode would not stop a writer that opens the new one.
  RootLock lock(FilePath(root) + ".lock");
  if (!lock.ok()) return LastErrorCode();
  // This runs under the lock, so no other writer of this root is in the middle of its write.
  RemoveStaleTempFiles(FilePath(root));  // left by a writer that was killed
  // Loading after the lock is taken means each change applies to the latest version, so concurrent
  // writes are not lost.
  auto doc = Load(root);
  if (!doc->error.empty()) {
    LogMessage(LOG_ERROR, "Registry file damaged, not written: %s", doc->error);
    return ERR_CORRUPT;
  }
  // A copy is made because the loaded document is const and may be shared by other readers.
  std::vector<Key> keys = KeysOf(*doc);
  change(keys);
  return ReplaceFile(FilePath(root), FormatDocument(root, keys));
}

std::uint32_t Store::CreateKey(Root root, const std::string& key) {
  if (std::uint32_t code = CheckName(key)) return code;
  // Creating a key that already exists rewrites the file unchanged and returns 0.
  return Modify(root, [&](std::vector<Key>& keys) { FindOrAddKey(keys, NormalKey(key)); });
}

std::uint32_t Store::Write(Root root, const std::string& key, const std::string& name,
                           const Value& value) {
  if (std::uint32_t code = CheckName(key + "\\" + name)) return code;
  return Modify(root, [&](std::vector<Key>& keys) {
    SetValue(FindOrAddKey(keys, NormalKey(key)), name, value);
  });
}

std::uint32_t Store::DeleteValue(Root root, const std::string& key, const std::string& name) {
  return Modify(root, [&](std::vector<Key>& keys) {
    if (Key* k = FindKey(keys, NormalKey(key))) {
      // A missing key or value is no error; the file is still rewritten unchanged.
      std::erase_if(k->values, [&](const NamedValue& v) { return SameName(v.name, name); });
    }
  });
}

std::uint32_t Store::DeleteKey(Root root, const std::string& key) {
  const std::string wanted = NormalKey(key);
  // An empty key would match every key through IsBelow and empty the whole root.
  if (wanted.empty()) return EINVAL;
  return Modify(root, [&](std::vector<Key>& keys) {
    std::erase_if(keys, [&](const Key& k) { return IsBelow(k.path, wanted); });
  });
}

std::uint32_t Store::Import(const std::string& text, const std::string& file_name,
                            std::string* error) {
  // The whole document is checked before any root is touched, so a bad document writes nothing.
  Document doc = ParseDocument(text, file_name);
  if (!doc.error.empty()) {
    if (error) *error = doc.error;
    return ERR_BAD_FORMAT;
  }
  // Each root is written under its own lock, one after another. A failure on a later root leaves
  // the earlier roots already changed.
  for (Root root : {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine}) {
    bool any = std::any_of(doc.keys.begin(), doc.keys.end(),
                           [&](const auto& k) { return k.first == root; });
    if (!any) continue;
    std::uint32_t code = Modify(root, [&](std::vector<Key>& keys) {
      for (const auto& [r, incoming] : doc.keys) {
        if (r != root) continue;
        Key& target = FindOrAddKey(keys, incoming.path);
        for (const NamedValue& v : incoming.values) SetValue(target, v.name, v.value);
      }
    });
    if (code != 0) {
      if (error)
        *error = Check(root).empty() ? ErrorText(code) + " " + FilePath(root) : Check(root);
      return code;
    }
  }
  return 0;
}

std::string Store::Export(Root root, const std::string& key) const {
  auto doc = Load(root);
  std::vector<Key> keys;
  std::string wanted = NormalKey(key);
  for (const auto& [r, k] : doc->keys) {
    // An empty key exports the whole root; a missing key gives only the header.
    if (IsBelow(k.path, wanted)) keys.push_back(k);
  }
  return FormatDocument(root, keys);
}

}  // namespace registry
