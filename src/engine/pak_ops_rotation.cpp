// Content selection: the interleaved pick and the regular rotation of one channel.
#include "engine/pak_ops.h"
#include "foundation/date_time.h"
#include "platform/system_query.h"
#include "settings/vistle_settings.h"

namespace {

constexpr std::uint32_t kAnyFlag = 0xFFFFFFFF;

bool IsCategoryOn(const VistleRecord& r) {
  cVistleSettings* settings = GetVistleSettings();
  // Without settings, no category counts as switched on.
  return settings && settings->GetCategory(static_cast<std::int32_t>(r.data.category)) != 0;
}

}  // namespace

// The eligibility tests of the rotation, in their order; CheckLimits may move the record's
// frequency countdown, so it runs only once the cheaper tests have passed.
bool cPakOps::IsEligible(const VistleRecord& r, bool testCategory) {
  const std::uint64_t now = Now().Value();
  const std::uint32_t showable = FLAG_INSTALLED | FLAG_ENABLED;
  if ((r.data.flags & showable) != showable) return false;
  // Both ends of the time window are inclusive.
  if (now < r.data.startTime || now > r.data.endTime) return false;
  if (testCategory && !IsCategoryOn(r)) return false;
  if (!CheckLimits(r)) return false;
  return !(r.data.flags & FLAG_ONLINE_ONLY) || platform::GetSystemQuery().IsOnline();
}

// Starts just after the last place lastId appears in the list and wraps around once, or starts at
// the front when lastId is absent. For example, the list [5, 8, 9] with lastId 8 tries 9, then 5,
// then 8.
RecordPtr cPakOps::Rotate(int channel, int kind, std::uint32_t lastId, bool testCategory) {
  const RecordList list =
      ListRecords(EditionMask(), 1u << channel, kind, kAnyFlag, 0, true, true, true);
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (static_cast<std::uint32_t>(list[i]) == lastId) start = i + 1;
  }
  for (std::size_t n = 0; n < list.size(); ++n) {
    RecordPtr r = LoadRecord(list[(start + n) % list.size()]);
    if (r && IsEligible(*r, testCategory)) return r;
  }
  return nullptr;
}

// The countdown is decremented on each call that passes the checks above it, and the pick happens
// when it reaches 1. An interval of 3 picks on every third call, and the countdown is reset even
// when Rotate finds nothing.
RecordPtr cPakOps::PickInterleaved(int channel) {
  const PakChannelEntry& entry = CurrentEdition().channels[channel];
  std::uint32_t& remaining = ops_.interleaveCount[channel];
  std::uint32_t& countdown = ops_.interleaveInterval[channel];
  if (CountRecords(EditionMask(), 1u << channel, KIND_INTERLEAVED, kAnyFlag, FLAG_DELETED) == 0) {
    return nullptr;
  }
  // A configured count of 0 means unlimited; otherwise, once the remaining count reaches 0,
  // interleaving stops.
  if (entry.interleaveCount != 0 && remaining == 0) return nullptr;
  if (countdown-- != 1) return nullptr;
  countdown = entry.interleaveInterval;
  // Interleaved records are chosen without the category test.
  RecordPtr r = Rotate(channel, KIND_INTERLEAVED, ops_.Record().lastInterleaved[channel], false);
  if (!r) return nullptr;
  if (entry.interleaveCount != 0 && remaining != 0) --remaining;
  CountImpression(*r);
  ops_.Record().lastInterleaved[channel] = r->data.id;
  return r;
}

RecordPtr cPakOps::ChooseNext(int channel) {
  if (RecordPtr r = PickInterleaved(channel)) return r;
  RecordPtr r = Rotate(channel, KIND_REGULAR, ops_.Record().lastRegular[channel], true);
  // The impression count and the last-shown id move only when a record was chosen.
  if (r) {
    CountImpression(*r);
    ops_.Record().lastRegular[channel] = r->data.id;
  }
  return r;
}
