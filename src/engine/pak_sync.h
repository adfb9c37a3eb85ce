#pragma once
#include "engine/vistle_index.h"
#include "pak/pak_ops_record.h"

// The index of a sync file from the server, with its (uninterpreted) sync record.
class cPakSync : public cVistleIndex {
 public:
  // With load, reads the sync record and edition table; otherwise stores new ones.
  cPakSync(cPakFile* pak, bool load) : cVistleIndex(pak, load), sync_(pak, load) {}

  const cPakSyncRecord& GetSync() const { return sync_; }

 private:
  cPakSyncRecord sync_;
};
