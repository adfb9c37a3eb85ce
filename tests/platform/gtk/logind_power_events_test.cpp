/*
 * Tests LogindPowerEvents against a private dbus-daemon that stands in for the system bus through
 * DBUS_SYSTEM_BUS_ADDRESS. The listener is built after the address is set. Then two sender
 * connections join: one owns org.freedesktop.login1 and one does not, and both emit
 * PrepareForSleep. Only a signal from the name's owner with the argument true may reach the
 * suspend handler. With no reachable bus, the listener reports that it is not listening and stays
 * silent.
 */
#include "platform/gtk/logind_power_events.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "main_loop_pump.h"

namespace {

using platform::gtk::LogindPowerEvents;

// A private message bus standing in for the system bus, with connections that play logind.
class PrivateSystemBus {
 public:
  PrivateSystemBus() {
    // --nofork keeps the daemon a child that the destructor can kill. --print-address writes its
    // address as the first line of stdout.
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address", nullptr};
    daemon_ = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_PIPE, nullptr);
    if (!daemon_) return;
    GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_));
    // Blocks until the daemon prints. On failure address_ stays empty, so Started() is false.
    char* line = g_data_input_stream_read_line(out, nullptr, nullptr, nullptr);
    g_object_unref(out);
    if (!line) return;
    address_ = line;
    g_free(line);
    // The last argument 1 replaces any system bus address the process already had.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~PrivateSystemBus() {
    // The connections are dropped before the daemon they talk to is killed.
    for (GDBusConnection* c : {logind_, impostor_}) {
      if (c) g_object_unref(c);
    }
    if (daemon_) {
      g_subprocess_force_exit(daemon_);
      g_subprocess_wait(daemon_, nullptr, nullptr);
      g_object_unref(daemon_);
    }
    // Unset so that nothing later in the process tries to reach the dead daemon.
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
  PrivateSystemBus(const PrivateSystemBus&) = delete;
  PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

  bool Started() const { return !address_.empty(); }
  // Connects the real logind (owning its name) and an impostor that does not own it.
  bool ConnectSenders() {
    logind_ = Connect();
    impostor_ = Connect();
    if (!logind_ || !impostor_) return false;
    // Only logind_ asks for the name, so the two senders differ only in whether they own it.
    GVariant* reply = g_dbus_connection_call_sync(
        logind_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.login1", 0u), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
  }
  void PrepareForSleep(bool fromLogind, bool starting) {
    g_dbus_connection_emit_signal(fromLogind ? logind_ : impostor_, nullptr,
                                  "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                  "PrepareForSleep", g_variant_new("(b)", starting), nullptr);
    // Flushing puts the signal on the bus before the next one is emitted from the other
    // connection, which keeps the three signals in the order they were sent.
    g_dbus_connection_flush_sync(fromLogind ? logind_ : impostor_, nullptr, nullptr);
  }

 private:
  GDBusConnection* Connect() {
    return g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
  }

  GSubprocess* daemon_ = nullptr;
  std::string address_;
  GDBusConnection* logind_ = nullptr;
  GDBusConnection* impostor_ = nullptr;
};

TEST(LogindPowerEvents, OnlyLogindsPrepareForSleepBeforeTheSleepRunsTheHandler) {
  PrivateSystemBus bus;
  ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
  LogindPowerEvents events;
  ASSERT_TRUE(events.Listening());
  ASSERT_TRUE(bus.ConnectSenders());
  int suspends = 0;
  events.SetSuspendHandler([&] { ++suspends; });

  // In order: a forged notice, the wake-up notice, then the real one; only the last counts.
  bus.PrepareForSleep(false, true);
  // A wake-up notice (false) from the real owner must not count either.
  bus.PrepareForSleep(true, false);
  bus.PrepareForSleep(true, true);
  ASSERT_TRUE(PumpUntil([&] { return suspends > 0; }));
  // Runs what is still queued after the first suspend, so a second counted signal would show up in
  // the count.
  PumpPending();
  EXPECT_EQ(suspends, 1);
}

TEST(LogindPowerEvents, WithoutASystemBusNothingHappens) {
  setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket", 1);
  LogindPowerEvents events;
  // The address is unset right after construction. Listening() being false afterwards shows the
  // connection was tried while the listener was built.
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  EXPECT_FALSE(events.Listening());
  // Installed after construction; PumpPending then gives any stray event the chance to call it.
  events.SetSuspendHandler([] { FAIL() << "no bus, no events"; });
  PumpPending();
}

}  // namespace
