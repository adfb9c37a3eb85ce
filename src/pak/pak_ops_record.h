#pragma once
#include <cstdint>

#include "pak/pak_editions.h"
#include "pak/pak_file.h"
#include "pak/records.h"

// The record layer of the data pak's operations record ("OPS" 1). The engine's cPakOps (an
// index class) keeps one of these for its record.
class cPakOpsRecord {
 public:
  // With load, reads the record; otherwise stores a new all-zero one.
  cPakOpsRecord(cPakFile* pak, bool load);

  // Stores the record again.
  void Save();
  // Takes the interleave count and interval of every channel of the current edition; an
  // edition number out of range gives zeros.
  void LoadInterleave(const cPakEditions& editions);

  PakOpsRecord& Record() { return record_; }
  const PakOpsRecord& Record() const { return record_; }
  // The current edition as a mask (0 when the edition number is out of range).
  std::uint32_t EditionMask() const;
  // The current edition number as the edition table indexes it.
  int EditionNumber() const { return static_cast<int>(record_.edition & 31); }

  std::uint32_t interleaveCount[PAK_CHANNELS] = {};
  std::uint32_t interleaveInterval[PAK_CHANNELS] = {};

 private:
  cPakFile* pak_;
  PakOpsRecord record_{};
};

// The record layer of a sync pak's sync record ("SYNC" 1, not interpreted). The engine's
// cPakSync (an index class) keeps one of these.
class cPakSyncRecord {
 public:
  // With load, reads the record; otherwise stores 32 zero bytes.
  cPakSyncRecord(cPakFile* pak, bool load);

  const PakSyncRecord& Record() const { return record_; }

 private:
  PakSyncRecord record_{};
};
