// The data pak's operations record and each channel's interleave state.
#include "pak/pak_ops_record.h"

cPakOpsRecord::cPakOpsRecord(cPakFile* pak, bool load) : pak_(pak) {
  if (load)
    record_ = pak_->GetRecord<PakOpsRecord>(TAG_OPS, 1);
  else
    Save();
}

void cPakOpsRecord::Save() {
  pak_->PutRecord(TAG_OPS, 1, record_);
}

std::uint32_t cPakOpsRecord::EditionMask() const {
  return record_.edition < PAK_EDITIONS ? 1u << record_.edition : 0;
}

void cPakOpsRecord::LoadInterleave(const cPakEditions& editions) {
  for (int c = 0; c < PAK_CHANNELS; ++c) {
    bool known = record_.edition < PAK_EDITIONS;
    const PakChannelEntry* channel =
        known ? &editions.Edition(static_cast<int>(record_.edition)).channels[c] : nullptr;
    interleaveCount[c] = channel ? channel->interleaveCount : 0;
    interleaveInterval[c] = channel ? channel->interleaveInterval : 0;
  }
}

cPakSyncRecord::cPakSyncRecord(cPakFile* pak, bool load) {
  if (load)
    record_ = pak->GetRecord<PakSyncRecord>(TAG_SYNC, 1);
  else
    pak->PutRecord(TAG_SYNC, 1, record_);
}
