#pragma once
#include <cstdint>
#include <memory>

#include "platform/control.h"
#include "platform/notify.h"

class cVistleIndex;
class cVistlePlayer;

// The players the manager can create, numbered as their GetType answers.
enum class PlayerKind : std::int32_t {
  Native = 1,
  Flash = 2,
  InternetExplorer = 4,
  Horoscope = 100,
};

// Creates players for the manager. The engine knows players only through this interface and the
// abstract player, so the players library builds on the engine and never the other way round.
class cPlayerFactory {
 public:
  virtual ~cPlayerFactory() = default;
  // Throws with a message when this kind of player cannot be created.
  virtual std::unique_ptr<cVistlePlayer> Create(PlayerKind kind, std::int32_t channel,
                                                cVistleIndex& index, std::int32_t finishCode,
                                                platform::NotifyTarget* hostWindow,
                                                platform::Control* parentControl) = 0;
};

// The factory every manager uses; null until the program installs one.
cPlayerFactory* GetPlayerFactory();
void SetPlayerFactory(cPlayerFactory* factory);
