// The program's player factory: a player for each kind, or a message naming the missing one.
#include "players/player_factory_standard.h"

#include <stdexcept>
#include <string>

#include "engine/vistle_player.h"

namespace {

const char* PlayerName(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Native:
      return "The picture and text player";
    case PlayerKind::Flash:
      return "The movie player";
    case PlayerKind::InternetExplorer:
      return "The web page player";
    case PlayerKind::Horoscope:
      return "The horoscope player";
  }
  return "This player";
}

}  // namespace

std::unique_ptr<cVistlePlayer> cPlayerFactory_Standard::Create(PlayerKind kind, std::int32_t,
                                                               cVistleIndex&, std::int32_t,
                                                               platform::NotifyTarget*,
                                                               platform::Control*) {
  throw std::runtime_error(std::string(PlayerName(kind)) + " is not available in this build.");
}
