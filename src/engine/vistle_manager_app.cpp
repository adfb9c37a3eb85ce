// The product's manager: horoscope players and the machine facts it reports.
#include "engine/vistle_manager_app.h"

#include <stdexcept>

#include "engine/stats_text.h"
#include "foundation/date_time.h"
#include "foundation/ini_file.h"
#include "foundation/log.h"
#include "foundation/screen_saver_password.h"
#include "platform/system_query.h"
#include "engine/vistle_player.h"
#include "settings/vistle_settings_app.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at this object.
cVistleManager_App* current_app_manager = nullptr;

cVistleSettings_App& AppSettings() {
  cVistleSettings_App* settings = GetVistleSettingsApp();
  if (!settings) throw std::runtime_error("The settings are not loaded.");
  return *settings;
}

// find_last_not_of gives npos for an empty or all-blank string, and npos + 1 wraps to 0, so
// everything is erased; "ABC  " becomes "ABC".
std::string TrimTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

cVistleManager_App* GetVistleManagerApp() {
  return current_app_manager;
}

// The base constructor has already opened the data pak and index; failures while loading the menu
// bar and search settings are only logged, so construction still succeeds without them.
cVistleManager_App::cVistleManager_App(bool allowReadOnly) : cVistleManager(allowReadOnly) {
  current_app_manager = this;
  LoadMenuBar();
  LoadSearchSettings();
}

// The three modules are released here, deleting their extracted files, while the index and data
// pak they were built on still exist.
cVistleManager_App::~cVistleManager_App() {
  if (cVistleSettings_App* settings = GetVistleSettingsApp()) settings->SaveUsageCounters();
  searchSettings_ = {};
  searchLogo_ = {};
  menuBar_ = {};
  if (current_app_manager == this) current_app_manager = nullptr;
}

// Files are extracted and the pak then closed, so the module's files are on disk without the pak
// being held open; the content receives a raw pointer to the record the module now owns.
cAppModule cVistleManager_App::LoadModule(RecordPtr record) {
  cAppModule module;
  module.record = std::move(record);
  module.content = std::make_unique<cVistleContent>(module.record.get(), index_.get());
  module.content->ExtractFiles();
  module.content->ClosePak();
  return module;
}

void cVistleManager_App::LoadMenuBar() {
  // FindRecord compares names without regard to case.
  RecordPtr record = index_->FindRecord(KIND_APPLICATION, "Menu Bar");
  if (!record) {
    LogMessage(LOG_ERROR, "Menu Bar is missing from Vistle index.");
    return;
  }
  try {
    menuBar_ = LoadModule(std::move(record));
  } catch (...) {
    LogMessage(LOG_ERROR, "Menu Bar is missing or corrupt.");
  }
}

void cVistleManager_App::LoadSearchSettings() {
  RecordPtr record = index_->FindRecord(KIND_APPLICATION, "Search Settings");
  if (!record) {
    LogMessage(LOG_ERROR, "Search Settings are missing from Vistle index.");
    return;
  }
  try {
    searchSettings_ = LoadModule(std::move(record));
  } catch (...) {
    LogMessage(LOG_ERROR, "Search Settings are missing or corrupt.");
    return;
  }
  cVistleContent& content = *searchSettings_.content;
  // GetFile(0) is valid only when the module lists at least one file.
  if (content.GetModule()->FileCount() == 0) {
    LogMessage(LOG_ERROR, "Search Settings file is not specified.");
    return;
  }
  cIniFile ini;
  ini.Load(content.GetFile(0)->ExtractedPath());
  // For edition 7 the section is "Settings.7"; when it has no Name, the "Default" section supplies
  // Name, Link and Graphic alike.
  std::string section = "Settings." + std::to_string(index_->GetOps().Edition());
  searchEngineName_ = ini.ReadString(section, "Name");
  if (searchEngineName_.empty()) {
    section = "Default";
    searchEngineName_ = ini.ReadString(section, "Name");
  }
  searchEngineAddress_ = ini.ReadString(section, "Link");
  LoadSearchLogo(ini.ReadString(section, "Graphic"));
}

void cVistleManager_App::LoadSearchLogo(const std::string& graphic) {
  if (graphic.empty()) {
    LogMessage(LOG_ERROR, "Search logo is not specified.");
    return;
  }
  try {
    // The Graphic value from the settings file is looked up as a record name.
    RecordPtr record = index_->FindRecord(KIND_APPLICATION, graphic);
    if (!record) {
      LogMessage(LOG_ERROR, "Search logo index not found. %s", graphic);
      return;
    }
    searchLogo_ = LoadModule(std::move(record));
  } catch (...) {
    LogMessage(LOG_ERROR, "Error loading Search logo.");
  }
}

std::string cVistleManager_App::SearchLogoPath() const {
  cVistleContent* logo = searchLogo_.content.get();
  // Empty when no logo module was loaded or it has no files.
  return logo ? logo->FirstFilePath() : std::string();
}

void cVistleManager_App::CreatePlayer(int channel, platform::Control* parentControl,
                                      platform::NotifyTarget* hostWindow) {
  // at() throws for a channel outside 0 to 7; the slot's record must already be set, and any
  // player type but the horoscope one goes to the base class.
  cVistleChannel& slot = channels_.at(channel);
  if (slot.record->data.playerType != kHoroscopePlayerType) {
    cVistleManager::CreatePlayer(channel, parentControl, hostWindow);
    return;
  }
  slot.player = MakePlayer(PlayerKind::Horoscope, channel, parentControl, hostWindow);
}

// The base class opens the player first; a failure to hand over the logo path is ignored.
void cVistleManager_App::OpenPlayer(int channel) {
  cVistleManager::OpenPlayer(channel);
  const cVistleChannel& slot = channels_[channel];
  if (slot.record->data.playerType != kHoroscopePlayerType) return;
  try {
    const std::string logo = SearchLogoPath();
    if (!logo.empty()) slot.player->SetVariable("SearchLogo", logo);
  } catch (...) {
    // The movie plays on without its search logo.
  }
}

void cVistleManager_App::StartPlayTimer() {
  runStart_ = Now().Value();
}

void cVistleManager_App::AddPlayTime() {
  // Adds the ticks since StartPlayTimer to the stored play time.
  AppSettings().playTime += Now().Value() - runStart_;
}

void cVistleManager_App::BuildStats() {
  cVistleSettings_App& settings = AppSettings();
  // The reported time is the stored play time plus the span of a run still going; runStart_ moves
  // to now and the stored time is zeroed, so no tick is counted twice, and OnStatsFailed puts the
  // reported time back.
  reportedTime_ = settings.playTime;
  if (runStart_ != 0) {
    const std::uint64_t now = Now().Value();
    reportedTime_ += now - runStart_;
    runStart_ = now;
  }
  settings.playTime = 0;
  // Sent in whole seconds: 90 × kTicksPerSecond ticks is reported as "90".
  AddStat("S3", std::to_string(reportedTime_ / kTicksPerSecond));
  AddStat("S5", std::to_string(static_cast<std::uint32_t>(settings.runCount)));
  AddStat("S6", "1");
  AddStat("S7", IsPasswordProtected() ? "1" : "0");
  platform::SystemQuery& system = platform::GetSystemQuery();
  // Trailing blanks are cut, and an adapter name that is empty after that is left out of the
  // statistics.
  const std::string adapter = TrimTrailingBlanks(system.DisplayAdapterName());
  if (!adapter.empty()) AddStat("S8", adapter);
  AddStat("S9", system.MultimediaVersion());
  cVistleManager::BuildStats();
}

void cVistleManager_App::OnStatsFailed() {
  // A failed upload returns the reported time to the stored play time, so it is sent with the next
  // statistics.
  AppSettings().playTime += reportedTime_;
  reportedTime_ = 0;
}

void cVistleManager_App::ResetStats() {
  // After a successful upload the run count and reported time start again from zero.
  AppSettings().runCount = 0;
  reportedTime_ = 0;
  cVistleManager::ResetStats();
}
