#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/vistle_content.h"
#include "engine/vistle_manager.h"

// Player type of the horoscope modules, shown by the horoscope player.
constexpr std::uint32_t kHoroscopePlayerType = 100;

// An application module: its content item with the record it was made from.
struct cAppModule {
  RecordPtr record;
  std::unique_ptr<cVistleContent> content;  // declared last: goes before its record
};

// The manager the program creates: the content engine plus this product's application modules
// (menu bar, search settings and logo), the horoscope player, the full-screen time and the
// computer facts of the usage report.
class cVistleManager_App : public cVistleManager {
 public:
  explicit cVistleManager_App(bool allowReadOnly);
  ~cVistleManager_App() override;

  void BuildStats() override;
  void OnStatsFailed() override;
  void ResetStats() override;
  void CreatePlayer(int channel, platform::Control* parentControl,
                    platform::NotifyTarget* hostWindow) override;
  void OpenPlayer(int channel) override;

  void StartPlayTimer();
  void AddPlayTime();
  const std::string& GetSearchEngineName() const { return searchEngineName_; }
  const std::string& GetSearchEngineAddress() const { return searchEngineAddress_; }
  // The extracted search logo picture; empty when there is no logo.
  std::string SearchLogoPath() const;

 private:
  void LoadMenuBar();
  void LoadSearchSettings();
  void LoadSearchLogo(const std::string& graphic);
  // The content item of an application module, its files extracted and its pak closed.
  cAppModule LoadModule(RecordPtr record);

  cAppModule menuBar_;
  cAppModule searchSettings_;
  cAppModule searchLogo_;
  std::string searchEngineName_;
  std::string searchEngineAddress_;
  std::uint64_t runStart_ = 0;
  std::uint64_t reportedTime_ = 0;
};

// The application manager of this process; null while none exists.
cVistleManager_App* GetVistleManagerApp();
