// The index records' show and click counters and their frequency limits.
#include <algorithm>
#include <exception>

#include "engine/vistle_index.h"

// This is a linear search that appends a zeroed counter on first use, so each id has exactly one
// entry.
cVistleIndex::RunCounter& cVistleIndex::Counter(std::int32_t id) {
  auto it = std::find_if(counters_.begin(), counters_.end(),
                         [id](const RunCounter& counter) { return counter.id == id; });
  if (it != counters_.end()) return *it;
  return counters_.emplace_back(RunCounter{id, 0, 0, 0});
}

// The lifetime limits add this run's counts to the stored totals in 64 bits; maxRunImpressions
// looks only at this run.
bool cVistleIndex::CheckLimits(const VistleRecord& record) {
  const PakIndexRecord& r = record.data;
  RunCounter& counter = Counter(static_cast<std::int32_t>(r.id));
  if (LimitReached(r.maxImpressions, std::uint64_t{counter.impressions} + r.totalImpressions) ||
      LimitReached(r.maxClicks, std::uint64_t{counter.clicks} + r.totalClicks) ||
      LimitReached(r.maxRunImpressions, counter.impressions)) {
    return false;
  }
  if (r.frequency == 0) return true;
  // The first check passes, then every frequency-th one.
  if (--counter.countdown > 0) return false;
  // With frequency 3, the countdown starts at 0 and goes to -1, so the check passes and it is
  // reset to 3; then 2 and 1 are refused, and the fourth check, reaching 0, passes again.
  counter.countdown = static_cast<std::int32_t>(r.frequency);
  return true;
}

void cVistleIndex::CountImpression(const VistleRecord& record) {
  ++Counter(static_cast<std::int32_t>(record.data.id)).impressions;
}

void cVistleIndex::CountClick(const VistleRecord& record) {
  ++Counter(static_cast<std::int32_t>(record.data.id)).clicks;
}

// This run's counts go into both the report and the total counters. Counters whose record no
// longer loads are dropped.
void cVistleIndex::FlushCounters() {
  if (counters_.empty()) return;
  cPakBatch batch(*pak_);
  for (const RunCounter& counter : counters_) {
    RecordPtr record = LoadRecord(counter.id);
    if (!record) continue;
    PakIndexRecord& r = record->data;
    r.reportImpressions += counter.impressions;
    r.totalImpressions += counter.impressions;
    r.reportClicks += counter.clicks;
    r.totalClicks += counter.clicks;
    pak_->PutRecord(TAG_INDX, counter.id, r);
  }
  // Each count reaches the records once, however often this runs.
  counters_.clear();
}
