#pragma once
#include <string>
#include <vector>

#include "platform/shell.h"

// Records the addresses handed to the desktop's default handlers and answers with `result`;
// installed for its lifetime.
class RecordingShell : public platform::Shell {
 public:
  RecordingShell() { platform::SetShell(this); }
  ~RecordingShell() override { platform::SetShell(nullptr); }
  RecordingShell(const RecordingShell&) = delete;
  RecordingShell& operator=(const RecordingShell&) = delete;
  int OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return result;
  }

  std::vector<std::string> opened;
  int result = 0;
};
