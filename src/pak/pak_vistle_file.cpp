// One file of a content module: its descriptor and bytes.
#include "pak/pak_vistle_file.h"

cPakVistleFile::cPakVistleFile(cPakFile* pak, bool load, std::int32_t index)
    : pak_(pak), index_(index) {
  if (!load) {
    // A new descriptor keeps the index PutRecord returns, which can differ from the one passed in.
    index_ = pak_->PutRecord(TAG_CONT, index_, record_);
    return;
  }
  record_ = pak_->GetRecord<PakContRecord>(TAG_CONT, index_);
  pak_->LoadText(record_.fileName, name_);
}

void cPakVistleFile::SetFolder(const std::string& folder) {
  // The path is built from name_, which is empty when the descriptor had no text.
  copy_.SetFolder(folder, name_.str());
}

void cPakVistleFile::Extract(const std::string& folder) {
  SetFolder(folder);
  copy_.Write(*pak_, record_.tag, record_.index);
}

void cPakVistleFile::Store(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The chunk index returned for the bytes goes into record_ before the descriptor is written, so
  // the descriptor points at them.
  record_.index = pak_->PutBytes(record_.tag, record_.index, bytes);
  pak_->SaveString(name_, name);
  record_.fileName = name_.Stored();
  index_ = pak_->PutRecord(TAG_CONT, index_, record_);
}
