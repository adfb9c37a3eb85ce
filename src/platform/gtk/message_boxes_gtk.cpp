// Message boxes on GTK message dialogs.
#include "platform/gtk/message_boxes_gtk.h"

#include <gtkmm/messagedialog.h>

#include "platform/gtk/form_gtk.h"

namespace platform::gtk {
namespace {

// Information, and any value not named here, falls to MESSAGE_INFO.
Gtk::MessageType TypeOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Warning:
      return Gtk::MESSAGE_WARNING;
    case MessageIcon::Error:
      return Gtk::MESSAGE_ERROR;
    case MessageIcon::Question:
      return Gtk::MESSAGE_QUESTION;
    case MessageIcon::Information:
      break;
  }
  return Gtk::MESSAGE_INFO;
}

}  // namespace

// Blocks in dialog.run() until a response. An OK-only box returns kIdOk whatever the response,
// even when it is dismissed. A yes/no box returns kIdYes only for RESPONSE_YES, so closing it
// counts as kIdNo.
int MessageBoxesGtk::Show(Window* owner, const std::string& caption, const std::string& text,
                          MessageIcon icon, MessageButtons buttons) {
  bool yesNo = buttons == MessageButtons::YesNo;
  Gtk::MessageDialog dialog(text, false, TypeOf(icon),
                            yesNo ? Gtk::BUTTONS_YES_NO : Gtk::BUTTONS_OK, true);
  if (auto* form = dynamic_cast<FormGtk*>(owner)) dialog.set_transient_for(form->Toplevel());
  // An empty caption takes the application's title.
  dialog.set_title(caption.empty() ? app_.Title() : caption);
  int response = dialog.run();
  if (!yesNo) return kIdOk;
  return response == Gtk::RESPONSE_YES ? kIdYes : kIdNo;
}

}  // namespace platform::gtk
