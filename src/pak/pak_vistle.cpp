// A content module's pak: its header, variables and key bindings.
#include "pak/pak_vistle.h"

// Without load, the default header is written as "PLUG" 1 at once, so a module being built has its
// header record before any variable or key is added.
cPakVistle::cPakVistle(cPakFile* pak, bool load, bool preloadKeys) : pak_(pak) {
  if (!load) {
    pak_->PutRecord(TAG_PLUG, 1, header_);
    return;
  }
  // The text reference in the record read here tells LoadText which "PSTR" chunk fills
  // header_text_.
  header_ = pak_->GetRecord<PakPlugRecord>(TAG_PLUG, 1);
  pak_->LoadText(header_.text, header_text_);
  // The three counts are the upper bounds for LoadVariable, GetKey and FindKey, and the last used
  // record numbers for AddVariable and AddKey.
  file_count_ = static_cast<int>(pak_->Count(TAG_FILE));
  variable_count_ = static_cast<int>(pak_->Count(TAG_VAR));
  key_count_ = static_cast<int>(pak_->Count(TAG_KEY));
  // With preloadKeys, every key is read once here so that GetKey can answer from keys_ without
  // touching the pak.
  if (preloadKeys)
    for (int i = 0; i < key_count_; ++i) keys_.push_back(ReadKey(i));
}

PakVariable cPakVistle::LoadVariable(int i) {
  PakVariable variable;
  // Records are numbered from 1, so for example i = 0 reads "VAR" 1.
  variable.record = pak_->GetRecord<PakVarRecord>(TAG_VAR, i + 1);
  pak_->LoadText(variable.record.name, variable.name);
  pak_->LoadText(variable.record.value, variable.value);
  return variable;
}

PakKey cPakVistle::ReadKey(int i) {
  PakKey key;
  key.record = pak_->GetRecord<PakKeyRecord>(TAG_KEY, i + 1);
  pak_->LoadText(key.record.command, key.command);
  return key;
}

PakKey cPakVistle::GetKey(int i) {
  // Keys added after preloading lie beyond keys_.size(), since AddKey never appends to keys_, so
  // they are read from the pak.
  if (i >= 0 && i < static_cast<int>(keys_.size())) return keys_[i];
  return ReadKey(i);
}

std::optional<PakKey> cPakVistle::FindKey(std::uint32_t keyCode, int* position) {
  // This is a linear scan up to key_count_ that stops at the first match; position is written only
  // on a match.
  for (int i = 0; i < key_count_; ++i) {
    PakKey key = GetKey(i);
    if (key.record.keyCode != keyCode) continue;
    if (position) *position = i;
    return key;
  }
  return std::nullopt;
}

void cPakVistle::DrawPicture(const PakImageLoader& load) {
  try {
    // Any exception from opening or drawing the picture is caught below, including one for a
    // header whose pictureIndex is PAK_NEW_INDEX.
    cPakImage picture(pak_, true, header_.pictureIndex);
    picture.LoadInto(load);
  } catch (...) {
    // A module without a readable picture simply shows none.
  }
}

void cPakVistle::AddVariable(const std::string& name, const std::string& value) {
  PakVariable variable;
  // Both texts are saved first, so Stored() hands the record their chunk indices.
  pak_->SaveString(variable.name, name);
  pak_->SaveString(variable.value, value);
  variable.record = {variable.name.Stored(), variable.value.Stored()};
  // The pre-increment picks the next record number: with 3 variables the new one becomes "VAR" 4
  // and the count becomes 4.
  pak_->PutRecord(TAG_VAR, ++variable_count_, variable.record);
}

void cPakVistle::AddKey(std::uint8_t kind, std::uint32_t keyCode, const std::string& command) {
  PakKey key;
  pak_->SaveString(key.command, command);
  // The command is saved before this line so the record carries its chunk index; the next line
  // numbers the key like AddVariable does.
  key.record = {kind, keyCode, key.command.Stored()};
  pak_->PutRecord(TAG_KEY, ++key_count_, key.record);
}

void cPakVistle::Save() {
  // The text is saved first because the header record written next carries its reference in
  // header_.text.
  pak_->SaveText(header_text_, header_.text);
  pak_->PutRecord(TAG_PLUG, 1, header_);
}
