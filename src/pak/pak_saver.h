#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "pak/pak_file.h"
#include "pak/pak_image.h"
#include "pak/records.h"

// Loads the picture record `index` of `pak` through `load`: extracted beside the pak file
// (an existing file of that name is used and kept), loaded from there, then removed again when
// this call wrote it. Does nothing for a negative index.
void LoadPakPicture(cPakFile& pak, std::int32_t index, const PakImageLoader& load);

// The saver information record ("SAVR" 0): product title, company name and preview picture.
class cPakSaverInfo {
 public:
  // With load, reads the record and its six texts; otherwise stores a new record.
  cPakSaverInfo(cPakFile* pak, bool load);
  void Save();
  void LoadPreview(const PakImageLoader& load);

  const std::string& Title() const { return texts_[1].str(); }
  const std::string& Company() const { return texts_[2].str(); }
  // Text i is the record's i-th text field: 1 title, 2 company, 5 preview path.
  PakStringRef& Text(int i) { return texts_[i]; }
  PakSaverRecord& Record() { return record_; }

 private:
  static PakTextRef& Stored(PakSaverRecord& record, int i);

  cPakFile* pak_;
  std::int32_t index_ = 0;
  PakSaverRecord record_{};
  PakStringRef texts_[6];
};

// The settings-dialog record ("SFXS" 0): caption, up to ten links over a picture, the picture.
class cPakSettingsFXS {
 public:
  // With load, reads the record and its texts and resolves every link target ("<registry"
  // references become the value read, empty when missing); otherwise stores a new record.
  cPakSettingsFXS(cPakFile* pak, bool load);
  void Save();
  void LoadPicture(const PakImageLoader& load);

  PakStringRef& Caption() { return caption_; }
  PakStringRef& LinkTarget(int i) { return targets_[i]; }
  PakStringRef& LinkCaption(int i) { return captions_[i]; }
  PakSettingsRecord& Record() { return record_; }

 private:
  cPakFile* pak_;
  std::int32_t index_ = 0;
  PakSettingsRecord record_{};
  PakStringRef caption_;
  PakStringRef targets_[PAK_LINKS], captions_[PAK_LINKS];
};

// A pak (normally appended to the program file) with its saver information record.
class cPakFile_Saver : public cPakFile {
 public:
  cPakFile_Saver(const std::string& path, bool openExisting, std::uint8_t scrambling = 0,
                 std::uint8_t compression = PAK_COMPRESSION_ZLIB, std::uint32_t access = PAK_READ);
  ~cPakFile_Saver() override;

  cPakSaverInfo& Info() { return *info_; }

 private:
  std::unique_ptr<cPakSaverInfo> info_;
};
