// The data pak's operations record and each channel's interleave state.
#include "pak/pak_ops_record.h"

// pak_ is set in the initialiser, so Save can already store the all-zero record at "OPS" 1 when
// load is false.
cPakOpsRecord::cPakOpsRecord(cPakFile* pak, bool load) : pak_(pak) {
  if (load)
    record_ = pak_->GetRecord<PakOpsRecord>(TAG_OPS, 1);
  else
    Save();
}

void cPakOpsRecord::Save() {
  pak_->PutRecord(TAG_OPS, 1, record_);
}

void cPakOpsRecord::LoadInterleave(const cPakEditions& editions) {
  // Edition() keeps only the low five bits, so every stored value picks one of the editions.
  const PakEdition& edition = editions.Edition(Edition());
  for (int c = 0; c < PAK_CHANNELS; ++c) {
    interleaveCount[c] = edition.channels[c].interleaveCount;
    interleaveInterval[c] = edition.channels[c].interleaveInterval;
  }
}

// No pak is kept, so this record is never stored again after construction.
cPakSyncRecord::cPakSyncRecord(cPakFile* pak, bool load) {
  if (load)
    record_ = pak->GetRecord<PakSyncRecord>(TAG_SYNC, 1);
  else
    pak->PutRecord(TAG_SYNC, 1, record_);
}
