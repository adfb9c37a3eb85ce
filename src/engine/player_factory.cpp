// The player factory the program installed.
#include "engine/player_factory.h"

namespace {
cPlayerFactory* current_factory = nullptr;
}

cPlayerFactory* GetPlayerFactory() {
  return current_factory;
}
void SetPlayerFactory(cPlayerFactory* factory) {
  current_factory = factory;
}
