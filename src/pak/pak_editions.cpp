// The edition table of a data or sync pak.
#include "pak/pak_editions.h"

// Every edition starts with its three text references set to PAK_NO_TEXT, so no text chunk is read
// for them. Every channel starts marked unused.
PakEditionTable cPakEditions::NewTable() {
  PakEditionTable table{};
  for (PakEdition& edition : table.editions) {
    edition.text = edition.syncUrl = edition.statsUrl = PAK_NO_TEXT;
    edition.syncInterval = 1440;
    edition.statsInterval = 1440;
    for (PakChannelEntry& channel : edition.channels) {
      channel.rect = {0, 0, 800, 600};
      channel.unused = 1;
      channel.interleaveInterval = 1;
    }
  }
  return table;
}

// A new table is stored at once as EDIT 1, so the pak holds it from the start. Loading reads that
// record, then each edition's three texts in the order Stored gives.
cPakEditions::cPakEditions(cPakFile* pak, bool load) : pak_(pak) {
  if (!load) {
    table_ = NewTable();
    pak_->PutRecord(TAG_EDIT, 1, table_);
    return;
  }
  table_ = pak_->GetRecord<PakEditionTable>(TAG_EDIT, 1);
  for (int e = 0; e < PAK_EDITIONS; ++e)
    for (int k = 0; k < 3; ++k) pak_->LoadText(Stored(table_.editions[e], k), texts_[e][k]);
}

// Maps 0, 1 and 2 to text, sync URL and stats URL, matching the Text enum; which must lie in 0..2.
PakTextRef& cPakEditions::Stored(PakEdition& edition, int which) {
  PakTextRef* refs[] = {&edition.text, &edition.syncUrl, &edition.statsUrl};
  return *refs[which];
}

void cPakEditions::UpdateEdition(int e, const cPakEditions& source) {
  PakEdition& edition = table_.editions[e];
  const PakEdition& from = source.table_.editions[e];
  for (int k = 0; k < 3; ++k) {
    // Each text is saved as a string chunk first, so the table can record that chunk's index.
    pak_->SaveString(texts_[e][k], source.texts_[e][k].c_str());
    Stored(edition, k) = texts_[e][k].Stored();
  }
  edition.syncInterval = from.syncInterval;
  edition.statsInterval = from.statsInterval;
  std::copy(std::begin(from.channels), std::end(from.channels), std::begin(edition.channels));
  pak_->PutRecord(TAG_EDIT, 1, table_);
}

void cPakEditions::Save() {
  for (int e = 0; e < PAK_EDITIONS; ++e)
    for (int k = 0; k < 3; ++k) pak_->SaveText(texts_[e][k], Stored(table_.editions[e], k));
  pak_->PutRecord(TAG_EDIT, 1, table_);
}
