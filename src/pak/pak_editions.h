#pragma once
#include <array>
#include <cstdint>

#include "pak/pak_file.h"
#include "pak/records.h"

// The edition table ("EDIT" 1) of a data or sync pak, with all 96 texts loaded.
class cPakEditions {
 public:
  enum Text { TEXT_FIRST = 0, TEXT_SYNC_URL = 1, TEXT_STATS_URL = 2 };

  // With load, reads the table and its texts; otherwise stores a new table (intervals 1440,
  // every channel rectangle 0, 0, 800, 600, interleave interval 1).
  cPakEditions(cPakFile* pak, bool load);
  virtual ~cPakEditions() = default;

  // Copies edition e of `source` (texts, intervals, channels) into edition e and stores the
  // table.
  void UpdateEdition(int e, const cPakEditions& source);
  // Stores every text that holds one, then the table.
  void Save();

  PakEdition& Edition(int e) { return table_.editions[e]; }
  const PakEdition& Edition(int e) const { return table_.editions[e]; }
  PakStringRef& EditionText(int e, Text which) { return texts_[e][which]; }
  const PakStringRef& EditionText(int e, Text which) const { return texts_[e][which]; }
  const PakEditionTable& Table() const { return table_; }

  static PakEditionTable NewTable();

 private:
  static PakTextRef& Stored(PakEdition& edition, int which);

  cPakFile* pak_;
  PakEditionTable table_;
  std::array<std::array<PakStringRef, 3>, PAK_EDITIONS> texts_;
};
