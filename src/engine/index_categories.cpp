// The index's category records: reading, copying from a sync file, and registering them in the settings.
#include <exception>
#include <vector>

#include "engine/vistle_index.h"
#include "settings/vistle_settings.h"

// The empty category, with both text slots PAK_NO_TEXT, is written at once, so the record exists
// under `id` before the caller fills it.
CategoryPtr cVistleIndex::NewCategory(std::int32_t id) {
  auto category = std::make_unique<VistleCategory>();
  SaveCategory(id, *category);
  return category;
}

// Any exception while reading the record or its texts gives nullptr, so callers treat an
// unreadable category like a missing one.
CategoryPtr cVistleIndex::LoadCategory(std::int32_t id) {
  try {
    auto category = std::make_unique<VistleCategory>();
    category->data = pak_->GetRecord<PakCategoryRecord>(TAG_CHAN, id);
    pak_->LoadText(category->data.first, category->first);
    pak_->LoadText(category->data.second, category->second);
    return category;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The texts are saved before the record, so the record written last carries the slots held in
// data.first and data.second.
void cVistleIndex::SaveCategory(std::int32_t id, VistleCategory& category) {
  SaveText(category.first, category.data.first);
  SaveText(category.second, category.data.second);
  pak_->PutRecord(TAG_CHAN, id, category.data);
}

// The record is loaded first to learn its text indexes; if it cannot be loaded, nothing is
// deleted, not even the category record.
void cVistleIndex::DeleteCategory(std::int32_t id) {
  CategoryPtr category = LoadCategory(id);
  if (!category) return;
  pak_->Delete(TAG_PSTR, category->first.index);
  pak_->Delete(TAG_PSTR, category->second.index);
  pak_->Delete(TAG_CHAN, id);
}

std::int32_t cVistleIndex::NextCategory(std::int32_t id) const {
  return pak_->NextIndexAfter(TAG_CHAN, id);
}

// Everything runs in one batch. Local ids are gathered before any deletion, so deleting does not
// disturb the walk. Source categories that fail to load are skipped, and the local ones with those
// ids are kept.
void cVistleIndex::CopyCategories(cVistleIndex& source) {
  cPakBatch batch(*pak_);
  std::vector<std::int32_t> gone;
  for (std::int32_t id = NextCategory(-1); id != -1; id = NextCategory(id)) {
    if (source.pak_->Find(TAG_CHAN, id) < 0) gone.push_back(id);
  }
  for (std::int32_t id : gone) DeleteCategory(id);
  for (std::int32_t id = source.NextCategory(-1); id != -1; id = source.NextCategory(id)) {
    CategoryPtr theirs = source.LoadCategory(id);
    if (!theirs) continue;
    CategoryPtr mine = LoadCategory(id);
    if (!mine) mine = NewCategory(id);
    mine->first.text = theirs->first.text;
    mine->second.text = theirs->second.text;
    SaveCategory(id, *mine);
  }
}

// Only ids the settings do not know yet are added, with value 1; existing entries keep their
// value.
void cVistleIndex::RegisterCategories() {
  cVistleSettings* settings = GetVistleSettings();
  if (!settings) return;
  for (std::int32_t id = NextCategory(-1); id != -1; id = NextCategory(id)) {
    if (!settings->HasCategory(id)) settings->SetCategory(id, 1);
  }
}
