// Usage statistics: the per-module counts and the statistics address.
#include "engine/stats_text.h"
#include "engine/vistle_manager.h"
#include "foundation/date_time.h"
#include "foundation/log.h"

namespace {

// Only records with a nonzero impression or click count are reported, and only those are reset
// later.
bool HasCounts(const VistleRecord& r) {
  return r.data.reportImpressions != 0 || r.data.reportClicks != 0;
}

}  // namespace

bool cVistleManager::StartStatsUpload(platform::NotifyTarget* window) {
  phase_ = UpdatePhase::StatsUpload;
  TransferThread();
  statsText_.clear();
  BuildStats();
  // When no record has counts, no upload is started and false is returned.
  if (statsText_.empty()) return false;
  const std::string address = StatsAddress();
  LogMessage(LOG_TRACE1, "Stats=%s", address);
  TransferThread().StartUpload(address, nullptr, "Statistics", window,
                               platform::kNotifyTransferDone);
  return true;
}

std::string cVistleManager::StatsAddress() {
  const int edition = index_->GetOps().Edition();
  const PakStringRef& url =
      index_->GetEditions().EditionText(edition, cPakEditions::TEXT_STATS_URL);
  // For example, edition 3 gives the stats URL followed by "?EditionId=3&" and then the pairs,
  // such as "S1A1=...".
  return url.str() + "?EditionId=" + std::to_string(edition) + "&" + statsText_;
}

void cVistleManager::BuildStats() {
  const RecordList list = ListRecords(kAllChannels, -1, 0xFFFFFFFF, 0, true, true, true);
  int reported = 0;
  // Each record with counts gets the next number n, starting at 1. The pairs S1An/S1Cn carry its
  // name and impressions, and S2An/S2Cn carry its name and clicks. Two such records produce S1A1
  // through S2C2, then S1=2&S2=2.
  ForEachRecord(list, [&](VistleRecord& r) {
    if (HasCounts(r)) {
      const std::string n = std::to_string(++reported);
      AddStat("S1A" + n, r.name.str());
      AddStat("S1C" + n, std::to_string(r.data.reportImpressions));
      AddStat("S2A" + n, r.name.str());
      AddStat("S2C" + n, std::to_string(r.data.reportClicks));
    }
    return true;
  });
  if (reported > 0) {
    AddStat("S1", std::to_string(reported));
    AddStat("S2", std::to_string(reported));
  }
}

void cVistleManager::AddStat(const std::string& key, const std::string& value) {
  AppendStat(statsText_, key, value);
}

void cVistleManager::OnStatsUploaded(std::int32_t result) {
  // On failure the counts stay, so they are sent again with the next upload.
  if (result != 0) {
    OnStatsFailed();
    return;
  }
  ResetStats();
  index_->GetOps().Record().lastStats = Now().Value();
}

void cVistleManager::ResetStats() {
  // The batch groups every SaveRecord of the walk on the data pak.
  cPakBatch batch(*dataPak_);
  const RecordList list = ListRecords(kAllChannels, -1, 0xFFFFFFFF, 0, true, true, true);
  ForEachRecord(list, [&](VistleRecord& r) {
    if (HasCounts(r)) {
      r.data.reportImpressions = 0;
      r.data.reportClicks = 0;
      index_->SaveRecord(r);
    }
    return true;
  });
}
