#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/pak_ops.h"
#include "engine/player_factory.h"
#include "engine/vistle_index.h"
#include "pak/pak_file.h"
#include "platform/control.h"
#include "platform/notify.h"
#include "settings/vistle_settings.h"
#include "update/vistle_comm_thread.h"

class cVistlePlayer;

// Number of player slots; channel c plays records whose channelMask has bit c.
constexpr int kChannelCount = 8;
// The notification a player posts when its content has ended.
constexpr std::int32_t kFinishCode = platform::kNotifyChannelEnded;
// The sync file's name, in the download and the content folders alike.
constexpr const char* kSyncFileName = "vistle.syn";
// Suffix of the copy of the data pak taken after every successful open.
constexpr const char* kLastGoodSuffix = ".lastgood";
// The download log is deleted at start when it has grown beyond this many bytes.
constexpr std::uint32_t kDownloadLogLimit = 2 * 1024 * 1024;

// Where the update cycle stands: which transfer the next "transfer done" finishes.
enum class UpdatePhase : std::uint8_t { Idle, SyncFile, StatsUpload, ModuleDownloads };

// One player slot: the player, the record it plays and how often content started there.
struct cVistleChannel {
  std::unique_ptr<cVistlePlayer> player;
  RecordPtr record;
  std::int32_t runCount = 0;
};

// The content engine: owns the data pak and the index over it, brings them in line with the disk
// at start, chooses and drives the content of the eight channels, applies sync files and removal
// rules, and builds the usage statistics.
class cVistleManager {
 public:
  // Opens everything; throws when the data pak, its operations record or edition table cannot
  // be read. With allowReadOnly a data pak that cannot be written is opened for reading.
  explicit cVistleManager(bool allowReadOnly);
  virtual ~cVistleManager();
  cVistleManager(const cVistleManager&) = delete;
  cVistleManager& operator=(const cVistleManager&) = delete;

  virtual void SaveOps();
  virtual bool HasData() { return dataPak_ != nullptr; }
  virtual bool IsReadOnly() { return readOnly_; }
  virtual cPakOps* GetIndex() { return index_.get(); }
  virtual bool WasChanged() { return changed_; }
  virtual bool IsUpdateDue();
  virtual bool IsStatsDue();
  virtual void CheckModuleFiles();
  virtual void ScheduleDownloads(std::int32_t kind);
  virtual void ScheduleInterleaved(std::int32_t maximum);
  // The update cycle. Each transfer runs on the transfer thread and posts kNotifyTransferDone
  // with its result to `window`, which hands the result to OnTransferDone on the UI thread.
  // Download modes: 0 none after the sync, 1 every scheduled record, 2 scheduled interleaved.
  virtual void StartUpdate(platform::NotifyTarget* window, std::uint8_t downloadMode);
  virtual bool StartDownloads(platform::NotifyTarget* window);
  virtual bool HasTransfer() { return transferThread_ != nullptr; }
  virtual void CancelTransfer();
  virtual std::uint32_t GetProgress();
  virtual std::uint32_t GetProgressMax() { return downloadCount_ * 100; }
  virtual std::string GetTransferStatus();
  // Bytes of the transfer in progress: done so far, and in all (0 while the length is unknown).
  virtual std::int32_t GetWorkPosition();
  virtual std::int32_t GetWorkMax();
  virtual std::string GetTransferItem();
  virtual std::string GetTransferError();
  // True when another transfer of the cycle was started; false when the cycle has ended.
  virtual bool OnTransferDone(std::int32_t result);
  virtual void EndUpdate();
  virtual void SetAskDisconnect(bool ask);
  virtual RecordPtr GetListRecord(const RecordList& list, std::size_t position);
  virtual void PlayNext(int channel, platform::NotifyTarget* hostWindow,
                        platform::Control* parentControl, bool interactive, std::uint8_t sound);
  // `command` holds 512 bytes; the answering channel goes to `channel`.
  virtual std::uint8_t HandleKey(std::uint32_t key, char* command, int* channel);
  virtual void SetInteractive(bool interactive);
  virtual platform::Control* GetControl(int channel);
  virtual void ReleaseChannels();
  virtual void Log(std::uint32_t level, const std::string& text);
  virtual RecordList ListRecords(std::uint32_t channelMask, std::int32_t kind,
                                 std::uint32_t requiredFlags, std::uint32_t excludedFlags,
                                 bool ignoreEndTime, bool ignoreImpressionLimit,
                                 bool ignoreClickLimit);
  virtual void FreeList(RecordList& list);
  virtual cVistlePlayer* GetPlayer(int channel);
  virtual std::unique_ptr<cPakFile> OpenDataFile(bool allowReadOnly);
  virtual std::unique_ptr<cPakOps> CreateIndex();
  // False when the server record was refused.
  virtual bool AddRecord(const VistleRecord& server);
  virtual void ApplyRemovalRules();
  virtual void StartSync(platform::NotifyTarget* window);
  virtual void ApplyLocalSyncFile();
  virtual bool ApplySyncFile(const std::string& path);
  virtual void OnSyncDownloaded(const std::string& path, std::int32_t result);
  virtual void StampSyncTime(std::int32_t result);
  virtual bool StartStatsUpload(platform::NotifyTarget* window);
  virtual void BuildStats();
  virtual void AddStat(const std::string& key, const std::string& value);
  virtual void OnStatsUploaded(std::int32_t result);
  virtual void OnStatsFailed() {}
  virtual void ResetStats();
  virtual bool DownloadNext(platform::NotifyTarget* window);
  virtual void OnModuleDownloaded(std::int32_t result);
  virtual void EndDownloads();
  virtual bool IsSamePlayer(int channel);
  virtual void CreatePlayer(int channel, platform::Control* parentControl,
                            platform::NotifyTarget* hostWindow);
  virtual void OpenPlayer(int channel);
  virtual void RewindPlayer(int channel);
  virtual void StartPlayer(int channel, std::uint8_t sound, bool interactive);
  virtual void SwitchPlayer(int channel);
  virtual void DeletePlayer(int channel);

  const std::string& StatsText() const { return statsText_; }
  // What failed in the update cycle besides the transfers themselves (a content list that could
  // not be applied, a module that could not be installed), in words for the user; emptied when
  // a cycle starts.
  const std::vector<std::string>& CycleFailures() const { return cycleFailures_; }
  // The statistics address: the edition's third text, the edition and the statistics text.
  std::string StatsAddress();

 protected:
  static cVistleSettings& Settings();
  // Every record of the data pak, whatever its edition, channels, flags or limits.
  RecordList ListAllRecords();
  // Loads each listed record in turn and hands it to `visit`, until that answers false.
  void ForEachRecord(const RecordList& list, const std::function<bool(VistleRecord&)>& visit);
  // The record's module file is present: installed, and no longer scheduled when it is current.
  void MarkInstalled(VistleRecord& record);
  // Logs `logText` as an error and keeps `userText` among the cycle's failures.
  void CycleFailed(const std::string& logText, const std::string& userText);
  // The module file of a record inside the content folder; empty for a name that is not bare.
  std::string ModuleFilePath(const VistleRecord& record);
  std::uint32_t InstallModule(const VistleRecord& record);
  // Marks the downloadable records of one kind for download; -1: no maximum.
  void Schedule(int kind, std::int32_t maximum);
  void WithdrawMissing(cVistleIndex& sync, bool& changed);
  void AddAndUpdate(cVistleIndex& sync, bool& changed);
  // The transfer thread of this cycle, created when missing.
  cVistleCommThread& TransferThread();
  // A player of that kind for the channel, from the installed player factory.
  std::unique_ptr<cVistlePlayer> MakePlayer(PlayerKind kind, int channel,
                                            platform::Control* parentControl,
                                            platform::NotifyTarget* hostWindow);

  bool readOnly_ = false;
  std::unique_ptr<cPakFile> dataPak_;
  std::unique_ptr<cPakOps> index_;
  std::uint8_t downloadMode_ = 0;
  UpdatePhase phase_ = UpdatePhase::Idle;
  RecordPtr currentDownload_;
  RecordList downloadList_;
  std::string transferPath_;
  std::uint32_t downloadPosition_ = 0;
  std::uint32_t downloadCount_ = 0;
  bool changed_ = false;
  std::unique_ptr<cVistleCommThread> transferThread_;
  std::array<cVistleChannel, kChannelCount> channels_;
  std::string statsText_;
  std::vector<std::string> cycleFailures_;

 private:
  void OpenData(bool allowReadOnly);
  void KeepLastGoodCopy();
  bool RestoreLastGoodCopy();
  void TrimDownloadLog();
};

// The manager of this process; null while none exists.
cVistleManager* GetVistleManager();
