#pragma once
#include "engine/player_factory.h"

// The program's players by kind. The native, Flash, horoscope and web-page players need the
// desktop's controls; until those exist, asking for one fails with a message naming it.
class cPlayerFactory_Standard : public cPlayerFactory {
 public:
  std::unique_ptr<cVistlePlayer> Create(PlayerKind kind, std::int32_t channel, cVistleIndex& index,
                                        std::int32_t finishCode, platform::NotifyTarget* hostWindow,
                                        platform::Control* parentControl) override;
};
