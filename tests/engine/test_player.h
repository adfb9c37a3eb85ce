/*
 * TestPlayer stands in for a real player. It passes construction, Load and Switch on to
 * cVistlePlayer, and records every other call so a test can check what the manager asked: the run
 * counts given to Start, the last interactive flag, the counts of rewinds, loads and switches, and
 * each variable as "name=value". TestPlayerFactory installs itself as the player factory when it
 * is built and removes itself when it is destroyed, so it must outlive every manager that creates
 * players through it. Each Create hands ownership of the new player to the caller and keeps only a
 * raw pointer in created.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/player_factory.h"
#include "engine/vistle_player.h"

// A player without a control: it records what the manager asks of it.
class TestPlayer : public cVistlePlayer {
 public:
  TestPlayer(std::int32_t type, std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
             platform::NotifyTarget* hostWindow, platform::Control* parentControl)
      : cVistlePlayer(channel, index, finishCode, hostWindow, parentControl), type_(type) {}

  std::int32_t GetType() override { return type_; }
  void Start(std::int32_t runCount, std::uint8_t, bool interactive) override {
    starts.push_back(runCount);
    lastInteractive = interactive;
  }
  // Reports playing from the first Start onward; nothing here clears starts, so a rewound player
  // still counts as playing.
  bool IsPlaying() override { return !starts.empty(); }
  void Rewind() override { ++rewinds; }
  void SetInteractive(bool interactive) override { lastInteractive = interactive; }
  void Load() override {
    ++loads;
    cVistlePlayer::Load();
  }
  void Switch(VistleRecord* record) override {
    ++switches;
    cVistlePlayer::Switch(record);
  }
  void SetVariable(const std::string& name, const std::string& value) override {
    variables.push_back(name + "=" + value);
  }
  // Modules ask for a player version in requiredVersion; this one is version 1.
  bool CheckRequirements(VistleRecord* record) override {
    // A record that asks for version 0 or 1 passes; one that asks for 2 fails, and
    // GetRequirementMessage then gives "<name> needs a newer player."
    return record->data.requiredVersion <= 1;
  }
  std::string GetRequirementMessage(VistleRecord* record) override {
    return record->name.str() + " needs a newer player.";
  }
  cVistleContent* MainContent() { return mainContent_.get(); }
  cVistleContent* BaseContent() { return baseContent_.get(); }

  std::vector<std::int32_t> starts;
  std::vector<std::string> variables;
  bool lastInteractive = false;
  int rewinds = 0, loads = 0, switches = 0;

 private:
  std::int32_t type_;
};

// Creates test players whose type is the kind asked for; installed for the test's lifetime.
class TestPlayerFactory : public cPlayerFactory {
 public:
  TestPlayerFactory() { SetPlayerFactory(this); }
  ~TestPlayerFactory() override { SetPlayerFactory(nullptr); }
  std::unique_ptr<cVistlePlayer> Create(PlayerKind kind, std::int32_t channel, cVistleIndex& index,
                                        std::int32_t finishCode, platform::NotifyTarget* hostWindow,
                                        platform::Control* parentControl) override {
    auto player = std::make_unique<TestPlayer>(static_cast<std::int32_t>(kind), channel, index,
                                               finishCode, hostWindow, parentControl);
    // This pointer stays usable only while the caller still holds the returned unique_ptr.
    created.push_back(player.get());
    return player;
  }
  std::vector<TestPlayer*> created;
};
