// cRegistry: open keys of the registry store and their typed values.
#include "foundation/registry.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "foundation/errors.h"

using registry::Value;

// Each call starts from a fresh store and only checks that the key exists. KeyExists counts a key
// as present when it or any key below it is in the file, so opening "A" succeeds when only "A\B"
// was ever written.
bool cRegistry::OpenKey(registry::Root root, const std::string& path, const std::string& subkey) {
  CloseKey();
  store_ = registry::Store();
  root_ = root;
  // For example, path "Control Panel" with subkey "Desktop" gives "Control Panel\Desktop"; an
  // empty subkey leaves the path as given.
  path_ = subkey.empty() ? path : path + "\\" + subkey;
  open_ = store_.KeyExists(root_, path_);
  return open_;
}

bool cRegistry::CreateKey(registry::Root root, const std::string& path) {
  if (OpenKey(root, path)) return true;
  // OpenKey has already set root_ and path_, so once the store creates the key (code 0), later
  // reads and writes go to it.
  open_ = store_.CreateKey(root, path) == 0;
  return open_;
}

std::optional<Value> cRegistry::Read(const std::string& name) const {
  if (!open_) return std::nullopt;
  return store_.Read(root_, path_, name);
}

std::uint32_t cRegistry::ReadDword(const std::string& name, std::uint32_t fallback) const {
  auto value = Read(name);
  return value && value->type == Value::Type::Dword ? value->dword : fallback;
}

std::size_t cRegistry::ReadString(const std::string& name, const char* fallback, char* buffer,
                                  std::size_t size) const {
  // With no room even for the terminator, the buffer is left untouched.
  if (size == 0) return 0;
  auto value = Read(name);
  // A string that would not fit with its terminator is treated like a missing one. With size 4,
  // "abc" is copied and 4 is returned, while "abcd" falls back.
  bool ok = value && value->type == Value::Type::String && value->text.size() < size;
  const std::string text = ok ? value->text : std::string(fallback ? fallback : "");
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  // The count includes the terminator. 0 tells the caller that the fallback was copied, even
  // though the buffer was filled.
  return ok ? n + 1 : 0;
}

std::optional<std::uint32_t> cRegistry::ReadInteger(const std::string& name) const {
  auto value = Read(name);
  if (!value) return std::nullopt;
  // Unlike ReadDword, a value of the wrong type is an error here, not a reason to fall back.
  if (value->type != Value::Type::Dword)
    throw std::runtime_error("Invalid data type for '" + name + "'");
  return value->dword;
}

std::optional<std::string> cRegistry::ReadText(const std::string& name) const {
  auto value = Read(name);
  if (!value) return std::nullopt;
  if (value->type != Value::Type::String)
    throw std::runtime_error("Invalid data type for '" + name + "'");
  return value->text;
}

std::uint32_t cRegistry::WriteDword(const std::string& name, std::uint32_t value) {
  // A closed key gives ERR_NOT_FOUND without touching the store.
  return open_ ? store_.Write(root_, path_, name, Value::Dword(value)) : ERR_NOT_FOUND;
}

std::uint32_t cRegistry::WriteString(const std::string& name, const std::string& value) {
  return open_ ? store_.Write(root_, path_, name, Value::String(value)) : ERR_NOT_FOUND;
}

std::uint32_t ReadDefaultValue(registry::Root root, const std::string& subkey, char* buffer) {
  cRegistry key;
  if (!key.OpenKey(root, subkey)) return ENOENT;
  // The empty name is the key's default value (written as "@"). It counts only when it is a string
  // of at most 255 characters, since the buffer is 256 bytes.
  std::size_t n = key.ReadString("", "", buffer, 256);
  key.CloseKey();
  return n > 0 ? 0 : ENOENT;
}
