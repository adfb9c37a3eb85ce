#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/timer.h"

// A disabled timer of the installed timer factory with its interval and handler; throws
// std::runtime_error when no factory is installed.
std::unique_ptr<platform::Timer> NewPlayerTimer(unsigned interval, std::function<void()> handler);

// Starts the show time of a page or picture: the module's duration in milliseconds, or 30
// seconds when the module gives none.
void StartShowTimer(platform::Timer& timer, std::uint32_t duration);
