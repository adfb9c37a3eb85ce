// Picture records of a pak and loading them as images.
#include "pak/pak_image.h"

#include "foundation/file_finder.h"

// With load false, `index` is handed to PutRecord, so PAK_NEW_INDEX gets the next free "IIMG"
// index and index_ keeps the one actually used.
cPakImage::cPakImage(cPakFile* pak, bool load, std::int32_t index) : pak_(pak), index_(index) {
  if (!load) {
    record_ = {PAK_NO_TEXT, 0, PAK_NEW_INDEX, 0, 0, PAK_NO_TEXT};
    index_ = pak_->PutRecord(TAG_IIMG, index_, record_);
    return;
  }
  record_ = pak_->GetRecord<PakImageRecord>(TAG_IIMG, index_);
  // The texts are loaded only after the record, because their stored references live inside it.
  pak_->LoadText(record_.fileName, file_name_);
  pak_->LoadText(record_.text2, text2_);
}

void cPakImage::SetFolder(const std::string& folder) {
  copy_.SetFolder(folder, file_name_.str());
}

void cPakImage::Extract(const std::string& folder) {
  if (record_.imageIndex < 0) return;
  SetFolder(folder);
  // A file already at the extraction path is kept as it is, so later calls reuse the first copy.
  if (FileExists(copy_.Path())) return;
  copy_.Write(*pak_, TAG_IMG, record_.imageIndex);
}

void cPakImage::LoadInto(const PakImageLoader& load) {
  // The loader reads inside the pak file itself at the chunk's absolute offset, which only works
  // for a plainly stored "IMG" chunk. An absent chunk gives offset 0.
  load(pak_->GetOffset(TAG_IMG, record_.imageIndex), record_.imageType, pak_->Path());
}

void cPakImage::SetImage(const std::vector<std::uint8_t>& bytes) {
  // Each call allocates a new "IMG" index. Save then stores the record that points to it.
  record_.imageIndex = pak_->PutBytes(TAG_IMG, PAK_NEW_INDEX, bytes);
  Save();
}

void cPakImage::Save() {
  // The texts go first because SaveText writes each new "PSTR" index into the record that
  // PutRecord stores next.
  pak_->SaveText(file_name_, record_.fileName);
  pak_->SaveText(text2_, record_.text2);
  index_ = pak_->PutRecord(TAG_IIMG, index_, record_);
}
