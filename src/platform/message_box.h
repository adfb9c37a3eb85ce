#pragma once
#include <cstdio>
#include <string>

#include "platform/installed.h"

namespace platform {

class Window;

enum class MessageIcon { Warning, Error, Information, Question };
enum class MessageButtons { Ok, YesNo };

// The button ids a box returns.
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Modal message boxes. The GUI layer installs its own; until then a console one answers.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box over `owner` (may be null) and returns the id of the button pressed (kIdNo when
  // a Yes/No box is closed otherwise). An empty caption means the application's title.
  virtual int Show(Window* owner, const std::string& caption, const std::string& text,
                   MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) = 0;
};

// Writes the box to standard error: what a program without windows shows. Nobody can answer
// on the console, so a question gets the answer that changes nothing.
class ConsoleMessageBoxes : public MessageBoxes {
 public:
  int Show(Window*, const std::string& caption, const std::string& text, MessageIcon,
           MessageButtons buttons) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return buttons == MessageButtons::YesNo ? kIdNo : kIdOk;
  }
};

inline MessageBoxes& GetMessageBoxes() {
  static ConsoleMessageBoxes console;
  MessageBoxes* installed = Installed<MessageBoxes>::Get();
  return installed ? *installed : console;
}
// Installs the implementation used from now on; nullptr restores the console one.
inline void SetMessageBoxes(MessageBoxes* boxes) {
  Installed<MessageBoxes>::Set(boxes);
}

}  // namespace platform
