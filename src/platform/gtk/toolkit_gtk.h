#pragma once
#include <memory>

#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/toolkit.h"

// What the program's entry needs to put the GTK implementation in place. This header stays free
// of GTK's own headers, so the composition root does not see them.
namespace platform::gtk {

// Opens the default display; nullptr when there is none.
std::unique_ptr<Toolkit> OpenToolkit();
// Message boxes titled with the application's title unless given a caption.
std::unique_ptr<MessageBoxes> CreateMessageBoxes(Application& app);
// The busy pointer over all of the program's windows.
std::unique_ptr<Cursor> CreateBusyCursor();

}  // namespace platform::gtk
