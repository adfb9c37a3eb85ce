// Creates the player of each kind for the manager.
#include "players/player_factory_standard.h"

#include <stdexcept>
#include <string>

#include "players/vistle_player_flash.h"
#include "players/vistle_player_horoscope.h"
#include "players/vistle_player_internet_explorer.h"
#include "players/vistle_player_native.h"

// Returns a new player of the class chosen by `kind`. Each constructor gets the same five
// arguments and throws on its own when it cannot build its control, so the caller either gets a
// working player or an exception, never a null pointer.
std::unique_ptr<cVistlePlayer> cPlayerFactory_Standard::Create(PlayerKind kind,
                                                               std::int32_t channel,
                                                               cVistleIndex& index,
                                                               std::int32_t finishCode,
                                                               platform::NotifyTarget* hostWindow,
                                                               platform::Control* parentControl) {
  // Every listed kind returns from its case, so control falls past the switch only for a value
  // that matches none of the four enumerators.
  switch (kind) {
    case PlayerKind::Native:
      return std::make_unique<cVistlePlayer_Native>(channel, index, finishCode, hostWindow,
                                                    parentControl);
    case PlayerKind::Flash:
      return std::make_unique<cVistlePlayer_Flash>(channel, index, finishCode, hostWindow,
                                                   parentControl);
    case PlayerKind::InternetExplorer:
      return std::make_unique<cVistlePlayer_InternetExplorer>(channel, index, finishCode,
                                                              hostWindow, parentControl);
    case PlayerKind::Horoscope:
      return std::make_unique<cVistlePlayer_Horoscope>(channel, index, finishCode, hostWindow,
                                                       parentControl);
  }
  // A kind holding a value that no enumerator has, say 9, ends here with the message "Unknown
  // player type: 9".
  throw std::runtime_error("Unknown player type: " +
                           std::to_string(static_cast<std::uint32_t>(kind)));
}
