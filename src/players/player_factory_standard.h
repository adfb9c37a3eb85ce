#pragma once
#include "engine/player_factory.h"

// The program's players by kind: native pictures and text on a paint box, movies and the
// horoscope movie in the movie control, web pages in the browser control.
class cPlayerFactory_Standard : public cPlayerFactory {
 public:
  std::unique_ptr<cVistlePlayer> Create(PlayerKind kind, std::int32_t channel, cVistleIndex& index,
                                        std::int32_t finishCode, platform::NotifyTarget* hostWindow,
                                        platform::Control* parentControl) override;
};
