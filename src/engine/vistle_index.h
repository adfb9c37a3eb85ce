#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/index_record.h"
#include "pak/pak_editions.h"
#include "pak/pak_file.h"

// Channel mask of a query that takes a record whatever its channels. Every bit counts, not only
// channels 0 to 7: the walks that schedule, download, count as due, check and remove module files
// must all see the same records, so none is fetched but never counted, or installed but never
// cleaned up. Only the choice for one channel narrows the mask, to that channel's bit.
constexpr std::uint32_t kAllChannels = 0xFFFFFFFF;
// Edition mask of a query that takes a record whatever its editions.
constexpr std::uint32_t kAllEditions = 0xFFFFFFFF;

// Typed access to the index records ("INDX"), category records ("CHAN") and edition table of an
// open data or sync pak, plus this run's display counters.
class cVistleIndex {
 public:
  // Binds to `pak` (not owned). Reads the edition table when readExisting, else stores a new one.
  cVistleIndex(cPakFile* pak, bool readExisting);
  // Folds this run's counters into the records.
  virtual ~cVistleIndex();
  cVistleIndex(const cVistleIndex&) = delete;
  cVistleIndex& operator=(const cVistleIndex&) = delete;

  // Records.
  // A zero-filled record without texts, showing from 1980 to 2999; stored at once.
  RecordPtr NewRecord(std::int32_t id);
  // Null when the record is missing or unreadable; older and shorter records are upgraded.
  RecordPtr LoadRecord(std::int32_t id);
  // The first record in directory order of that kind (KIND_ANY: any) whose name is non-empty
  // and equal to `name` without regard to case.
  RecordPtr FindRecord(std::uint8_t kind, const std::string& name);
  // Stores the four texts, then the record.
  void SaveRecord(VistleRecord& record);
  void FreeRecord(RecordPtr& record) { record.reset(); }
  // Copies a server record into `local`, a fresh NewRecord of the same id, and stores it. False,
  // with `local` removed again and a log line, when the server's file name is not a bare name.
  bool AddFromServer(VistleRecord& local, const VistleRecord& server);
  // Takes a newer server version into `local` and stores it; false when the server's version is
  // not newer or its file name is refused.
  bool UpdateFromServer(VistleRecord& local, const VistleRecord& server);

  // Queries. Kind -1 means any kind; required flags -1 skips only records without any flag.
  std::uint32_t CountRecords(std::uint32_t editionMask, std::uint32_t channelMask, int kind,
                             std::uint32_t requiredFlags, std::uint32_t excludedFlags);
  RecordList ListRecords(std::uint32_t editionMask, std::uint32_t channelMask, int kind,
                         std::uint32_t requiredFlags, std::uint32_t excludedFlags,
                         bool ignoreEndTime, bool ignoreImpressionLimit, bool ignoreClickLimit);

  // Categories.
  CategoryPtr NewCategory(std::int32_t id);
  CategoryPtr LoadCategory(std::int32_t id);
  void SaveCategory(std::int32_t id, VistleCategory& category);
  void FreeCategory(std::int32_t, CategoryPtr& category) { category.reset(); }
  // Deletes the category record and its two texts.
  void DeleteCategory(std::int32_t id);
  // The category id after `id` in directory order, or -1; -1 starts at the first.
  std::int32_t NextCategory(std::int32_t id) const;
  // Makes this index's categories exactly the source's ids and texts.
  void CopyCategories(cVistleIndex& source);
  // Switches on, in the settings' category table, every category id here that it lacks.
  void RegisterCategories();

  // This run's counters.
  // Whether the record's limits let it show now; may move its frequency countdown.
  bool CheckLimits(const VistleRecord& record);
  void CountImpression(const VistleRecord& record);
  void CountClick(const VistleRecord& record);
  // Adds this run's counts to the stored records and starts the counts afresh.
  void FlushCounters();

  cPakFile* GetPak() const { return pak_; }
  cPakEditions& GetEditions() { return *editions_; }

 private:
  struct RunCounter {
    std::int32_t id;
    std::uint32_t impressions;
    std::uint32_t clicks;
    std::int32_t countdown;
  };

  RunCounter& Counter(std::int32_t id);
  void SaveText(PakStringRef& text, PakTextRef& stored);
  // Loads each index record in directory order and passes it to `visit`.
  template <typename Visit>
  void ForEachRecord(Visit visit);

  cPakFile* pak_;
  std::unique_ptr<cPakEditions> editions_;
  std::vector<RunCounter> counters_;
};
