#pragma once
#include <string>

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

MessageBoxes& GetMessageBoxes();
// Installs the implementation used from now on; nullptr restores the console one.
void SetMessageBoxes(MessageBoxes* boxes);

}  // namespace platform
