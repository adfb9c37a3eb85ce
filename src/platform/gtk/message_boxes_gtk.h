#pragma once
#include "platform/application.h"
#include "platform/message_box.h"

namespace platform::gtk {

// Modal GTK message boxes over their owner window, titled with the application's title unless
// a caption is given.
class MessageBoxesGtk : public MessageBoxes {
 public:
  explicit MessageBoxesGtk(Application& app) : app_(app) {}
  int Show(Window* owner, const std::string& caption, const std::string& text, MessageIcon icon,
           MessageButtons buttons) override;

 private:
  Application& app_;
};

}  // namespace platform::gtk
