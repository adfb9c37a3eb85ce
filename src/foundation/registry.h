#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/registry_store.h"

// One open key of the registry store. Owners close it with CloseKey.
class cRegistry {
 public:
  // Opens root\path (or root\path\subkey) when the key exists.
  bool OpenKey(registry::Root root, const std::string& path, const std::string& subkey = "");
  // Opens the key, creating it when missing.
  bool CreateKey(registry::Root root, const std::string& path);
  void CloseKey() { open_ = false; }
  bool IsOpen() const { return open_; }

  // The value, or `fallback` when the key is closed or the value is missing or not a dword.
  std::uint32_t ReadDword(const std::string& name, std::uint32_t fallback) const;
  // Copies the value (or `fallback`, returning 0) into buffer; returns the bytes read.
  std::size_t ReadString(const std::string& name, const char* fallback, char* buffer,
                         std::size_t size) const;
  // Typed reads that tell a missing value (nullopt) from one of another type (throws
  // std::runtime_error "Invalid data type for 'name'").
  std::optional<std::uint32_t> ReadInteger(const std::string& name) const;
  std::optional<std::string> ReadText(const std::string& name) const;
  bool ValueExists(const std::string& name) const { return Read(name).has_value(); }

  // 0 or an error code.
  std::uint32_t WriteDword(const std::string& name, std::uint32_t value);
  std::uint32_t WriteString(const std::string& name, const std::string& value);

 private:
  std::optional<registry::Value> Read(const std::string& name) const;

  registry::Store store_;
  registry::Root root_ = registry::Root::CurrentUser;
  std::string path_;
  bool open_ = false;
};

// The password settings use the same key class.
using cReg = cRegistry;

// Reads the default value of root\subkey into buffer (256 bytes); 0 or an error code.
std::uint32_t ReadDefaultValue(registry::Root root, const std::string& subkey, char* buffer);
