#pragma once
#include "platform/cursor.h"

namespace platform::gtk {

// Shows the busy pointer over every window of the program while short blocking work runs, then
// gives each window its own pointer back. Nested uses keep it busy until the outermost ends.
class BusyCursorGtk : public Cursor {
 public:
  void ShowBusy(bool busy) override;

 private:
  int depth_ = 0;
};

}  // namespace platform::gtk
