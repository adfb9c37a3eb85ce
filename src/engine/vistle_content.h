#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/index_record.h"
#include "pak/pak_file.h"
#include "pak/pak_vistle.h"
#include "pak/pak_vistle_file.h"

class cVistleIndex;

// Size of the buffer LookupKey copies a command into: 511 characters and a zero.
constexpr std::size_t KEY_COMMAND_SIZE = 512;

// One content module opened from its pak in the content folder: its module record, its files
// written into that folder for the players, and its key bindings. The files it writes exist only
// as long as it does.
class cVistleContent {
 public:
  // Opens the pak named by the record's file name in the content folder (`vistleDir`) and reads
  // its module record with all key bindings. Both the record and the index are lent.
  cVistleContent(VistleRecord* record, cVistleIndex* index);
  // Deletes the files it extracted (members go in reverse order), then closes the pak.
  virtual ~cVistleContent() = default;
  cVistleContent(const cVistleContent&) = delete;
  cVistleContent& operator=(const cVistleContent&) = delete;

  virtual VistleRecord* GetRecord() { return record_; }
  virtual cPakVistle* GetModule() { return module_.get(); }
  // Valid after ExtractFiles.
  virtual cPakVistleFile* GetFile(int i) { return files_[i].get(); }
  // The full path of the module's first file after ExtractFiles; empty when it has none.
  std::string FirstFilePath() const {
    return files_.empty() || !files_.front() ? std::string() : files_.front()->ExtractedPath();
  }
  // Writes every module file into the content folder, once per object.
  virtual void ExtractFiles();
  virtual void ExtractFile(int i);
  // Lets go of the module file while content plays; no chunk can be read until ReopenPak.
  virtual void ClosePak();
  virtual void ReopenPak();
  // The binding's type (1 interact, 2 run the command) with its command copied into `command`
  // (KEY_COMMAND_SIZE bytes); 0 and `command` untouched when the key has no binding.
  virtual std::uint8_t LookupKey(std::uint32_t keyCode, char* command);
  virtual bool HasKeyBindings() { return module_->KeyCount() > 0; }

  cVistleIndex* GetIndex() const { return index_; }
  const std::string& GetFolder() const { return folder_; }

 private:
  VistleRecord* record_;
  cVistleIndex* index_;
  std::string folder_;
  std::string path_;
  // Reopened in the same place, so the module and file objects keep a valid pak pointer.
  std::optional<cPakFile> pak_;
  std::unique_ptr<cPakVistle> module_;
  std::vector<std::unique_ptr<cPakVistleFile>> files_;
};
