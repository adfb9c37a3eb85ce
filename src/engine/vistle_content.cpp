// A content module opened from its pak: files, variables and key bindings.
#include "engine/vistle_content.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/own_files.h"
#include "foundation/paths.h"
#include "settings/vistle_settings.h"

namespace {

std::string ContentFolder() {
  cVistleSettings* settings = GetVistleSettings();
  if (!settings) throw std::runtime_error("Settings are not loaded.");
  return settings->vistleDir;
}

}  // namespace

cVistleContent::cVistleContent(VistleRecord* record, cVistleIndex* index)
    : record_(record), index_(index), folder_(ContentFolder()) {
  const std::string& name = record->fileName.str();
  // The name comes from the server; it must not reach outside the content folder.
  if (!IsBareFileName(name)) {
    throw std::runtime_error("Module file name is not a bare file name: " + name);
  }
  path_ = JoinPath(folder_, name);
  pak_.emplace(path_, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
  module_ = std::make_unique<cPakVistle>(&*pak_, true, true);
}

void cVistleContent::ExtractFiles() {
  if (!files_.empty()) return;
  const int count = module_->FileCount();
  if (count <= 0) return;
  files_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) ExtractFile(i);
}

void cVistleContent::ExtractFile(int i) {
  const auto count = static_cast<std::size_t>(std::max(module_->FileCount(), 0));
  if (files_.size() < count) files_.resize(count);
  auto file = std::make_unique<cPakVistleFile>(&*pak_, true, i + 1);
  // Extraction writes over a file of the same name: never over the data pak or its kin.
  if (IsOwnFileName(file->Name()))
    throw std::runtime_error("Refused file name from pak: '" + file->Name() + "'");
  files_.at(i) = std::move(file);
  files_[i]->Extract(folder_);
}

void cVistleContent::ClosePak() {
  pak_.reset();
}

void cVistleContent::ReopenPak() {
  pak_.reset();
  pak_.emplace(path_, true, 0, PAK_COMPRESSION_ZLIB, PAK_READ);
}

std::uint8_t cVistleContent::LookupKey(std::uint32_t keyCode, char* command) {
  std::optional<PakKey> key = module_->FindKey(keyCode);
  if (!key) return 0;
  const std::string& text = key->command.str();
  const std::size_t length = std::min(text.size(), KEY_COMMAND_SIZE - 1);
  std::memcpy(command, text.data(), length);
  command[length] = '\0';
  return key->record.kind;
}
