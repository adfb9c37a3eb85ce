#pragma once
#include <memory>

#include "platform/foreign_windows.h"
#include "platform/web_controls.h"

// Parts of the GTK implementation the program's entry installs; free of GTK's own headers.
namespace platform::gtk {

// X11 windows of the default display (opened by OpenToolkit first).
std::unique_ptr<ForeignWindows> CreateForeignWindows();
// The program's one web engine for movie and browser controls.
std::unique_ptr<WebControls> CreateWebControls();

}  // namespace platform::gtk
