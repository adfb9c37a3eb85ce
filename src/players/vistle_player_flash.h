#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/vistle_player.h"
#include "pak/pak_vistle.h"
#include "platform/movie_control.h"
#include "platform/timer.h"

// Plays a module as a movie in the movie control: loads the movie, hands it the vs_ variables
// and the module's own variables, notices when it stops and carries out its commands.
class cVistlePlayer_Flash : public cVistlePlayer {
 public:
  // Creates the movie control filling the parent and the end timer; without them it throws the
  // message that names the movie runtime.
  cVistlePlayer_Flash(std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
                      platform::NotifyTarget* hostWindow, platform::Control* parentControl);
  ~cVistlePlayer_Flash() override;

  std::int32_t GetType() override { return 2; }
  void Rewind() override { flash_->Rewind(); }
  void Stop() override { flash_->Stop(); }
  void Start(std::int32_t runCount, std::uint8_t sound, bool interactive) override;
  bool IsPlaying() override { return flash_ && flash_->IsPlaying(); }
  void SetInteractive(bool interactive) override;
  platform::Control* GetControl() override { return flash_.get(); }
  void Load() override;
  bool CheckRequirements(VistleRecord* record) override;
  std::string GetRequirementMessage(VistleRecord* record) override;

  virtual void Play() { flash_->Play(); }
  void SetVariable(const std::string& name, const std::string& value) override;
  virtual std::string GetVariable(const std::string& name);
  virtual void SetFileVariables(cVistleContent& content, const std::string& prefix);
  virtual void SetModuleVariables(cVistleContent& content);
  virtual void SetModuleVariable(cVistleContent& content, const PakVariable& variable);
  virtual void OnFSCommand(const std::string& command, const std::string& args);
  virtual void OnEndTimer();

 protected:
  // Sets a variable and writes its "SetVariable: name=value." trace line.
  void SetTracedVariable(const std::string& name, const std::string& value);

  std::unique_ptr<platform::MovieControl> flash_;
  std::unique_ptr<platform::Timer> endTimer_;

 private:
  void EventHandler_OnFSCommand(const std::string& command, const std::string& args);
  // The current edition of the data pak the manager's index reads.
  std::uint32_t CurrentEdition();
};

// Whether a movie's command is `name`, whatever the letter case.
bool IsCommand(const std::string& command, const char* name);
