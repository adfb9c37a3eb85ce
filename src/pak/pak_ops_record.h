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
  // Takes the interleave count and interval of every channel of the current edition.
  void LoadInterleave(const cPakEditions& editions);

  PakOpsRecord& Record() { return record_; }
  const PakOpsRecord& Record() const { return record_; }
  // The current edition number. The stored field holds 0 to 31; only its low five bits are
  // read, so a damaged or foreign value still names an edition and never empties the mask.
  int Edition() const { return static_cast<int>(record_.edition & (PAK_EDITIONS - 1)); }
  // The current edition as a mask: 1 shifted left by the edition number.
  std::uint32_t EditionMask() const { return 1u << Edition(); }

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
