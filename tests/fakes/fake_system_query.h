/*
 * Supplies online state, display adapter name and multimedia version from public fields a test
 * sets. The constructor installs this object as the current system query, and the destructor puts
 * back whatever was installed before.
 */
#pragma once
#include <string>

#include "platform/system_query.h"

// Machine facts a test chooses; installed for the test's lifetime.
class FakeSystemQuery : public platform::SystemQuery {
 public:
  FakeSystemQuery() : previous_(platform::Installed<platform::SystemQuery>::Get()) {
    platform::SetSystemQuery(this);
  }
  ~FakeSystemQuery() override { platform::SetSystemQuery(previous_); }
  bool IsOnline() override { return online; }
  std::string DisplayAdapterName() override { return adapter; }
  std::string MultimediaVersion() override { return version; }

  bool online = true;
  std::string adapter = "Example Display Adapter  ";
  std::string version = "7";

 private:
  platform::SystemQuery* previous_;
};
