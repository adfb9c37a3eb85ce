// The players' timers: the movie's end check and the show time of pages and pictures.
#include "players/player_timer.h"

#include <stdexcept>

std::unique_ptr<platform::Timer> NewPlayerTimer(unsigned interval, std::function<void()> handler) {
  platform::TimerFactory* factory = platform::GetTimerFactory();
  if (!factory) throw std::runtime_error("No timers are available.");
  std::unique_ptr<platform::Timer> timer = factory->CreateTimer();
  timer->SetEnabled(false);
  timer->SetInterval(interval);
  timer->SetHandler(std::move(handler));
  return timer;
}

void StartShowTimer(platform::Timer& timer, std::uint32_t duration) {
  constexpr std::uint32_t kDefaultShowTime = 30000;
  timer.SetInterval(duration != 0 ? duration : kDefaultShowTime);
  timer.SetEnabled(true);
}
