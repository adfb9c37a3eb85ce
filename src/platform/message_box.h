#pragma once
#include <cstdio>
#include <string>

#include "platform/installed.h"

namespace platform {

class Window;

enum class MessageIcon { Warning, Error, Information, Question };

// Modal message boxes. The GUI layer installs its own; until then a console one answers.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box with an OK button; returns the button id (1 for OK).
  virtual int Show(Window* owner, const std::string& caption, const std::string& text,
                   MessageIcon icon) = 0;
};

// Writes the box to standard error and answers OK: what a program without windows shows.
class ConsoleMessageBoxes : public MessageBoxes {
 public:
  int Show(Window*, const std::string& caption, const std::string& text, MessageIcon) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return 1;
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
