// The player base: loading the main and base modules, switching, keys and the end notification.
#include "engine/vistle_player.h"

#include <stdexcept>

cVistlePlayer::cVistlePlayer(std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
                             platform::NotifyTarget* hostWindow, platform::Control* parentControl)
    : channel_(channel),
      index_(index),
      parentControl_(parentControl),
      hostWindow_(hostWindow),
      finishCode_(finishCode) {}

cVistlePlayer::~cVistlePlayer() {
  // Base first, then main, as the players were loaded the other way round.
  cVistlePlayer::UnloadBase();
  cVistlePlayer::UnloadMain();
}

// The order matters: LoadMain sets mainRecord_, which LoadBase reads for the base id, and files
// are extracted before Load closes the paks.
void cVistlePlayer::Open(VistleRecord* record) {
  LoadMain(record);
  LoadBase();
  ExtractFiles();
  Load();
}

void cVistlePlayer::Switch(VistleRecord* record) {
  LoadMain(record);
  LoadBase();
  ExtractFiles();
  // A module kept from the previous record (same id) had its pak closed by the earlier Load, so
  // both paks are reopened before Load closes them again.
  if (baseContent_) baseContent_->ReopenPak();
  mainContent_->ReopenPak();
  Load();
}

std::uint8_t cVistlePlayer::HandleKey(std::uint32_t key, char* command) {
  // Main bindings win; a type of 0 means no binding, and only then is the base module asked.
  if (std::uint8_t type = mainContent_ ? mainContent_->LookupKey(key, command) : 0) return type;
  return baseContent_ ? baseContent_->LookupKey(key, command) : 0;
}

bool cVistlePlayer::HasKeyBindings() {
  return (mainContent_ && mainContent_->HasKeyBindings()) ||
         (baseContent_ && baseContent_->HasKeyBindings());
}

void cVistlePlayer::LoadMain(VistleRecord* record) {
  // A record with the same id keeps the loaded content and the earlier record pointer; only a
  // different id unloads first.
  if (mainRecord_ && mainRecord_->data.id != record->data.id) UnloadMain();
  if (mainContent_) return;  // the same module is loaded already
  // mainRecord_ is set before the check, so after a throw it points to `record` while mainContent_
  // stays null, and the next LoadMain of that id tries again.
  mainRecord_ = record;
  if (!CheckRequirements(record)) throw std::runtime_error(GetRequirementMessage(record));
  mainContent_ = std::make_unique<cVistleContent>(record, &index_);
}

void cVistlePlayer::UnloadMain() {
  mainRecord_ = nullptr;
  mainContent_.reset();
}

void cVistlePlayer::LoadBase() {
  // mainRecord_ must be set; a negative baseId means the module has no base.
  const std::int32_t baseId = mainRecord_->data.baseId;
  if (baseRecord_ && static_cast<std::int32_t>(baseRecord_->data.id) == baseId) return;
  UnloadBase();
  if (baseId < 0) return;
  baseRecord_ = index_.LoadRecord(baseId);
  if (!baseRecord_) {
    throw std::runtime_error("Base movie not found for " + mainRecord_->name.str() + ".");
  }
  if (!CheckRequirements(baseRecord_.get())) {
    throw std::runtime_error(GetRequirementMessage(baseRecord_.get()));
  }
  baseContent_ = std::make_unique<cVistleContent>(baseRecord_.get(), &index_);
}

void cVistlePlayer::UnloadBase() {
  // The content is dropped before its record is freed, since it was built from that record.
  baseContent_.reset();
  index_.FreeRecord(baseRecord_);
}

void cVistlePlayer::ExtractFiles() {
  if (baseContent_) baseContent_->ExtractFiles();
  mainContent_->ExtractFiles();
}

void cVistlePlayer::Load() {
  if (baseContent_) baseContent_->ClosePak();
  mainContent_->ClosePak();
}

void cVistlePlayer::NotifyFinished() {
  // A finish code of 0 turns the notification off.
  if (hostWindow_ && finishCode_ != 0) hostWindow_->Post(finishCode_, channel_);
}
