#pragma once
#include <string>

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

MessageBoxes& GetMessageBoxes();
// Installs the implementation used from now on; nullptr restores the console one.
void SetMessageBoxes(MessageBoxes* boxes);

}  // namespace platform
