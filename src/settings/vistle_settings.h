#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One content-category switch of the settings' in-memory table.
struct CategoryFlag {
  std::int32_t id = 0;
  std::int32_t value = 0;
};

// The installation values and the user's choices, kept under one registry key named from the
// saver pak appended to the program file.
class cVistleSettings {
 public:
  // Names the settings from the program file's own saver pak.
  cVistleSettings();
  // Names the settings from the saver pak at `saverPakPath` (a branded program or a bare pak).
  explicit cVistleSettings(const std::string& saverPakPath);
  virtual ~cVistleSettings();
  cVistleSettings(const cVistleSettings&) = delete;
  cVistleSettings& operator=(const cVistleSettings&) = delete;

  virtual void Load();
  virtual void Save();
  virtual bool HasCategory(std::int32_t id) const;
  // Returns the entry's position in the table.
  virtual std::size_t SetCategory(std::int32_t id, std::int32_t value);
  // 0 when the id has no entry.
  virtual std::int32_t GetCategory(std::int32_t id) const;

  std::string productName;
  std::string companyName;
  std::string registryKey;
  std::string downloadDir;
  std::string opsFile;
  std::string helpFile;
  std::string vistleDir;
  std::string logFile;
  std::uint8_t sound = 0;
  std::uint8_t syncMethod = 0;
  std::vector<CategoryFlag> categoryFlags;
  std::string noNewContentText = "There is no new content available to download.";

 private:
  const CategoryFlag* FindCategory(std::int32_t id) const;
};

// The settings instance every part of the program uses; null while none exists.
cVistleSettings* GetVistleSettings();
