#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pak/pak_extracted_file.h"
#include "pak/pak_file.h"
#include "pak/records.h"

// One file of a content module: its descriptor ("CONT") and bytes (usually "FILE").
class cPakVistleFile {
 public:
  // With load, reads "CONT" `index` and its name; otherwise stores a new descriptor.
  cPakVistleFile(cPakFile* pak, bool load, std::int32_t index);
  cPakVistleFile(const cPakVistleFile&) = delete;
  cPakVistleFile& operator=(const cPakVistleFile&) = delete;

  // The extraction path becomes the folder joined with the file name, which must be a bare
  // file name.
  void SetFolder(const std::string& folder);
  void Extract(const std::string& folder);
  // Stores the file's bytes as a new "FILE" chunk and the descriptor with its name.
  void Store(const std::string& name, const std::vector<std::uint8_t>& bytes);

  std::int32_t Index() const { return index_; }
  const PakContRecord& Record() const { return record_; }
  const std::string& Name() const { return name_.str(); }
  const std::string& ExtractedPath() const { return copy_.Path(); }
  bool Extracted() const { return copy_.Extracted(); }

 private:
  cPakFile* pak_;
  std::int32_t index_;
  PakContRecord record_{TAG_FILE, PAK_NEW_INDEX, PAK_NO_TEXT};
  PakStringRef name_;
  cPakExtractedFile copy_;  // deleted with this object when it was written
};
