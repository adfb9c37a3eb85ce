#pragma once
#include <cstdint>
#include <string>

#include "pak/pak_file.h"

// A copy of a chunk written into a folder under a name taken from the pak. The name must be a
// bare file name, so nothing lands outside the folder. The copy is deleted with this object
// when this object wrote it.
class cPakExtractedFile {
 public:
  cPakExtractedFile() = default;
  ~cPakExtractedFile();
  cPakExtractedFile(const cPakExtractedFile&) = delete;
  cPakExtractedFile& operator=(const cPakExtractedFile&) = delete;

  // The path becomes the folder joined with `name`; throws for a name that is not bare.
  void SetFolder(const std::string& folder, const std::string& name);
  // Writes the chunk's unpacked bytes to the path; a failed write leaves no file behind.
  void Write(cPakFile& pak, std::uint32_t tag, std::int32_t index);

  const std::string& Path() const { return path_; }
  bool Extracted() const { return extracted_; }

 private:
  std::string path_;
  bool extracted_ = false;
};
