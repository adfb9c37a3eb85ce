/*
 * Subscribes to PrepareForSleep in the constructor and unsubscribes in the destructor. The static
 * OnSignal gets this object as its data and calls suspend_ only when a sleep is starting.
 */
#pragma once
#include <functional>

#include "platform/power_events.h"

// Forward declarations keep the GIO headers out of this header.
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace platform::gtk {

// logind's PrepareForSleep signal on the system bus; silent where there is no system bus.
class LogindPowerEvents : public PowerEvents {
 public:
  LogindPowerEvents();
  ~LogindPowerEvents() override;
  LogindPowerEvents(const LogindPowerEvents&) = delete;
  LogindPowerEvents& operator=(const LogindPowerEvents&) = delete;

  void SetSuspendHandler(std::function<void()> handler) override { suspend_ = std::move(handler); }
  // False when there was no system bus or the subscription failed.
  bool Listening() const { return subscription_ != 0; }

 private:
  static void OnSignal(GDBusConnection*, const char*, const char*, const char*, const char*,
                       GVariant* parameters, void* data);

  GDBusConnection* bus_ = nullptr;
  unsigned subscription_ = 0;
  std::function<void()> suspend_;
};

}  // namespace platform::gtk
