// The manager's channels: choosing the next content, driving each channel's player.
#include <stdexcept>

#include "engine/player_factory.h"
#include "engine/vistle_manager.h"
#include "engine/vistle_player.h"

// Picks this channel's next record, then either reuses the player (when its type matches the
// record's player type) or deletes it and builds and opens a new one. The player is then rewound
// and started. When the pick has a different id from the held record, or there is no pick, the old
// player is unloaded and the old record freed first.
void cVistleManager::PlayNext(int channel, platform::NotifyTarget* hostWindow,
                              platform::Control* parentControl, bool interactive,
                              std::uint8_t sound) {
  cVistleChannel& slot = channels_.at(channel);
  RecordPtr pick = index_->ChooseNext(channel);
  if (slot.record && (!pick || pick->data.id != slot.record->data.id)) {
    if (slot.player) slot.player->Unload();
    index_->FreeRecord(slot.record);
  }
  if (slot.record) {
    // The slot keeps its own record, so the duplicate pick is released instead of replacing it.
    index_->FreeRecord(pick);  // the same module plays on
  } else {
    slot.record = std::move(pick);
  }
  // Thrown when the rotation found nothing and the slot holds no record; no player is touched
  // before this point.
  if (!slot.record) throw std::runtime_error("No content items are available.");
  if (IsSamePlayer(channel)) {
    SwitchPlayer(channel);
  } else {
    DeletePlayer(channel);
    CreatePlayer(channel, parentControl, hostWindow);
    OpenPlayer(channel);
  }
  // A player that has its own key bindings is always started non-interactive, whatever the caller
  // asked for.
  if (slot.player->HasKeyBindings()) interactive = false;
  RewindPlayer(channel);
  StartPlayer(channel, sound, interactive);
  // Start receives the count before this run's increment, so it sees how many earlier starts this
  // slot had.
  ++slot.runCount;
}

// Channels are asked in index order, and the first nonzero type wins. *channel is written only
// then; 0 means no player took the key and *channel is left as it was.
std::uint8_t cVistleManager::HandleKey(std::uint32_t key, char* command, int* channel) {
  for (int c = 0; c < kChannelCount; ++c) {
    if (!channels_[c].player) continue;
    if (std::uint8_t type = channels_[c].player->HandleKey(key, command)) {
      *channel = c;
      return type;
    }
  }
  return 0;
}

void cVistleManager::SetInteractive(bool interactive) {
  for (auto& slot : channels_) {
    if (slot.player) slot.player->SetInteractive(interactive);
  }
}

platform::Control* cVistleManager::GetControl(int channel) {
  // at() throws for a bad channel index; the channel must already have a player, because it is
  // dereferenced without a check.
  return channels_.at(channel).player->GetControl();
}

cVistlePlayer* cVistleManager::GetPlayer(int channel) {
  return channels_.at(channel).player.get();
}

void cVistleManager::ReleaseChannels() {
  for (auto& slot : channels_) {
    // Every slot loses both its record and its player, so the next PlayNext on any channel creates
    // a player again.
    index_->FreeRecord(slot.record);
    slot.player.reset();
  }
}

bool cVistleManager::IsSamePlayer(int channel) {
  const cVistleChannel& slot = channels_.at(channel);
  // The player's type is compared with the record's number. Record type 0 builds a Native player,
  // which answers 1, so a type-0 record never matches and its player is rebuilt on every PlayNext.
  return slot.player && slot.record &&
         slot.player->GetType() == static_cast<std::int32_t>(slot.record->data.playerType);
}

void cVistleManager::CreatePlayer(int channel, platform::Control* parentControl,
                                  platform::NotifyTarget* hostWindow) {
  cVistleChannel& slot = channels_.at(channel);
  const std::uint32_t type = slot.record->data.playerType;
  PlayerKind kind;
  // Types 0 and 1 both map to Native. Types 3 and 5 and any unknown number throw before the slot's
  // player is replaced.
  switch (type) {
    case 0:
    case 1:
      kind = PlayerKind::Native;
      break;
    case 2:
      kind = PlayerKind::Flash;
      break;
    case 3:
      throw std::runtime_error("PowerPoint Player is not currently implemented.");
    case 4:
      kind = PlayerKind::InternetExplorer;
      break;
    case 5:
      throw std::runtime_error("Windows Media Player is not currently implemented.");
    default:
      throw std::runtime_error("Unknown player type: " + std::to_string(type));
  }
  slot.player = MakePlayer(kind, channel, parentControl, hostWindow);
}

std::unique_ptr<cVistlePlayer> cVistleManager::MakePlayer(PlayerKind kind, int channel,
                                                          platform::Control* parentControl,
                                                          platform::NotifyTarget* hostWindow) {
  cPlayerFactory* factory = GetPlayerFactory();
  // With no factory installed no player can exist, so every PlayNext that needs a new player fails
  // here.
  if (!factory) throw std::runtime_error("No players are installed in this program.");
  return factory->Create(kind, channel, *index_, kFinishCode, hostWindow, parentControl);
}

void cVistleManager::OpenPlayer(int channel) {
  // The player gets a raw pointer; the slot keeps ownership of the record.
  channels_.at(channel).player->Open(channels_[channel].record.get());
}

void cVistleManager::SwitchPlayer(int channel) {
  channels_.at(channel).player->Switch(channels_[channel].record.get());
}

void cVistleManager::RewindPlayer(int channel) {
  channels_.at(channel).player->Rewind();
}

void cVistleManager::StartPlayer(int channel, std::uint8_t sound, bool interactive) {
  cVistleChannel& slot = channels_.at(channel);
  slot.player->Start(slot.runCount, sound, interactive);
}

void cVistleManager::DeletePlayer(int channel) {
  channels_.at(channel).player.reset();
}
