#pragma once
#include "engine/vistle_index.h"
#include "pak/pak_ops_record.h"

// The index of the data pak with its operations record: current edition, last sync and
// statistics times, the last ids chosen per channel, and each channel's interleave state.
class cPakOps : public cVistleIndex {
 public:
  // With load, reads the operations record and edition table, switches on in the settings every
  // category the settings do not know yet, and takes the current edition's interleave state.
  // Otherwise stores a new operations record and edition table.
  cPakOps(cPakFile* pak, bool load);

  cPakOpsRecord& GetOps() { return ops_; }
  // 1 shifted left by the current edition number.
  std::uint32_t EditionMask() const { return ops_.EditionMask(); }
  PakEdition& CurrentEdition() { return GetEditions().Edition(ops_.Edition()); }

  // The record channel `channel` shows next: an interleaved module when the channel's countdown
  // says so, else the next eligible regular module after the last one shown; null for none.
  RecordPtr ChooseNext(int channel);

 private:
  RecordPtr PickInterleaved(int channel);
  // The first eligible record of the kind, in list order after `lastId`; null for none.
  RecordPtr Rotate(int channel, int kind, std::uint32_t lastId, bool testCategory);
  bool IsEligible(const VistleRecord& record, bool testCategory);

  cPakOpsRecord ops_;
};
