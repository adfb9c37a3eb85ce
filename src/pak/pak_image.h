#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "pak/pak_extracted_file.h"
#include "pak/pak_file.h"
#include "pak/records.h"

// Loads a picture file: from `path` at byte `offset`, as image type `type` (0 by the name's
// extension, 1 Windows bitmap, 2 JPEG). The image reader gives one (ImageLoaderFor).
using PakImageLoader =
    std::function<void(std::uint32_t offset, std::uint8_t type, const std::string& path)>;

// A picture record ("IIMG") with its image bytes ("IMG") in a pak.
class cPakImage {
 public:
  // With load, reads "IIMG" `index` and its texts; otherwise stores a new empty record.
  cPakImage(cPakFile* pak, bool load, std::int32_t index);
  cPakImage(const cPakImage&) = delete;
  cPakImage& operator=(const cPakImage&) = delete;

  // The extraction path becomes the folder joined with the picture's file name, which must be
  // a bare file name.
  void SetFolder(const std::string& folder);
  // Writes the image bytes into the folder, unless a file of that name is already there.
  void Extract(const std::string& folder);
  // Reads the picture straight from the pak file (for an "IMG" chunk stored plain).
  void LoadInto(const PakImageLoader& load);
  // Stores the image bytes as a new "IMG" chunk, then the record.
  void SetImage(const std::vector<std::uint8_t>& bytes);
  void Save();

  std::int32_t Index() const { return index_; }
  PakImageRecord& Record() { return record_; }
  PakStringRef& FileName() { return file_name_; }
  PakStringRef& Text2() { return text2_; }
  const std::string& ExtractedPath() const { return copy_.Path(); }
  bool Extracted() const { return copy_.Extracted(); }

 private:
  cPakFile* pak_;
  std::int32_t index_;
  PakImageRecord record_{};
  PakStringRef file_name_, text2_;
  cPakExtractedFile copy_;  // deleted with this object when it was written
};
