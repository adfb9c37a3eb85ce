#pragma once

namespace platform::gtk {

// The virtual-key code (platform/virtual_keys.h) of a GDK key value; 0 for keys without one.
unsigned VirtualKeyFromKeyval(unsigned keyval);

}  // namespace platform::gtk
