// The saver pak: the program's title, company, pictures and texts.
#include "pak/pak_saver.h"

#include "foundation/paths.h"

// A negative index means there is no picture. Otherwise the image is extracted next to the pak
// file and loaded from that copy at offset 0, not from inside the pak as LoadInto does.
void LoadPakPicture(cPakFile& pak, std::int32_t index, const PakImageLoader& load) {
  if (index < 0) return;
  cPakImage picture(&pak, true, index);
  std::string folder;
  SplitPath(pak.Path(), &folder, nullptr);
  picture.Extract(folder);
  load(0, picture.Record().imageType, picture.ExtractedPath());
}

cPakSaverInfo::cPakSaverInfo(cPakFile* pak, bool load) : pak_(pak) {
  if (!load) {
    // All six text references start unset, and the record is stored at once so index_ names a real
    // "SAVR" chunk.
    record_ = {0,           PAK_NO_TEXT,   PAK_NO_TEXT,
               PAK_NO_TEXT, PAK_NO_TEXT,   PAK_NO_TEXT,
               PAK_NO_TEXT, PAK_NEW_INDEX, 5};
    index_ = pak_->PutRecord(TAG_SAVR, index_, record_);
    return;
  }
  record_ = pak_->GetRecord<PakSaverRecord>(TAG_SAVR, index_);
  // Stored(i) gives the same field for load and save, so texts_[i] always pairs with one record
  // field.
  for (int i = 0; i < 6; ++i) pak_->LoadText(Stored(record_, i), texts_[i]);
}

// The order of this table is the pairing Load and Save share; i must be 0 to 5.
PakTextRef& cPakSaverInfo::Stored(PakSaverRecord& record, int i) {
  PakTextRef* refs[] = {&record.text1, &record.title, &record.company,
                        &record.text4, &record.text5, &record.previewPath};
  return *refs[i];
}

void cPakSaverInfo::Save() {
  for (int i = 0; i < 6; ++i) pak_->SaveText(texts_[i], Stored(record_, i));
  index_ = pak_->PutRecord(TAG_SAVR, index_, record_);
}

void cPakSaverInfo::LoadPreview(const PakImageLoader& load) {
  LoadPakPicture(*pak_, record_.previewIndex, load);
}

cPakSettingsFXS::cPakSettingsFXS(cPakFile* pak, bool load) : pak_(pak) {
  if (!load) {
    record_.caption = PAK_NO_TEXT;
    // Every link starts with an unset target and caption.
    for (PakLinkEntry& link : record_.links) link = {PAK_NO_TEXT, PAK_NO_TEXT, {0, 0, 0, 0}};
    record_.pictureIndex = PAK_NEW_INDEX;
    record_.value = 1;
    index_ = pak_->PutRecord(TAG_SFXS, index_, record_);
    return;
  }
  record_ = pak_->GetRecord<PakSettingsRecord>(TAG_SFXS, index_);
  pak_->LoadText(record_.caption, caption_);
  for (int i = 0; i < PAK_LINKS; ++i) {
    pak_->LoadText(record_.links[i].target, targets_[i]);
    pak_->LoadText(record_.links[i].caption, captions_[i]);
    std::string resolved;
    // A "<registry,KEY,VALUE>" target becomes the registry value, at most 299 characters here. An
    // unreadable value leaves the empty fallback, and other targets are copied unchanged. The
    // result flag is ignored.
    cPakFile::ResolveRegistryString(targets_[i].str(), "", resolved, 300);
    // SetString only caches the resolved text. The stored reference still holds the original until
    // Save, which then writes the resolved text in its place.
    cPakFile::SetString(targets_[i], resolved.c_str());
  }
}

void cPakSettingsFXS::Save() {
  pak_->SaveText(caption_, record_.caption);
  for (int i = 0; i < PAK_LINKS; ++i) {
    pak_->SaveText(targets_[i], record_.links[i].target);
    pak_->SaveText(captions_[i], record_.links[i].caption);
  }
  index_ = pak_->PutRecord(TAG_SFXS, index_, record_);
}

void cPakSettingsFXS::LoadPicture(const PakImageLoader& load) {
  LoadPakPicture(*pak_, record_.pictureIndex, load);
}

// info_ is built after the base has opened or created the pak, and openExisting doubles as load. A
// new pak gets a fresh saver record, while an existing one has its record read.
cPakFile_Saver::cPakFile_Saver(const std::string& path, bool openExisting, std::uint8_t scrambling,
                               std::uint8_t compression, std::uint32_t access)
    : cPakFile(path, openExisting, scrambling, compression, access),
      info_(std::make_unique<cPakSaverInfo>(this, openExisting)) {}

cPakFile_Saver::~cPakFile_Saver() = default;
