// The busy pointer over all of the program's windows during short blocking work.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "platform/cursor.h"
#include "platform/gtk/form_gtk.h"
#include "platform/gtk/toolkit_gtk.h"
#include "platform/toolkit.h"

namespace {

// Returns the GDK cursor set on the form's toplevel, or null when none is set. The dynamic_cast
// throws std::bad_cast for a form that is not a FormGtk.
GdkCursor* CursorOf(platform::Window& form) {
  auto& gtkForm = dynamic_cast<platform::gtk::FormGtk&>(form);
  return gdk_window_get_cursor(gtkForm.Toplevel().get_window()->gobj());
}

using BusyPointer = DisplayTest;

TEST_F(BusyPointer, CoversEveryWindowUntilTheOutermostScopeEndsThenEachGetsItsOwnBack) {
  auto busy = platform::gtk::CreateBusyCursor();
  platform::SetCursor(busy.get());
  auto plain = Kit().CreateWindow(nullptr, platform::WindowBorder::Dialog);
  auto hidden = Kit().CreateWindow(nullptr, platform::WindowBorder::None);
  hidden->SetPointer(platform::PointerShape::Hidden);
  plain->SetVisible(true);
  hidden->SetVisible(true);
  PumpPending();
  // The hidden pointer's own cursor is kept so the test can check that it returns after the busy
  // scope.
  GdkCursor* hiddenCursor = CursorOf(*hidden);
  ASSERT_EQ(CursorOf(*plain), nullptr);
  ASSERT_NE(hiddenCursor, nullptr);
  {
    platform::BusyCursor outer;
    GdkCursor* busyCursor = CursorOf(*plain);
    EXPECT_NE(busyCursor, nullptr);
    EXPECT_NE(CursorOf(*hidden), hiddenCursor);
    { platform::BusyCursor inner; }
    EXPECT_EQ(CursorOf(*plain), busyCursor);  // still busy: the outer work goes on
  }
  // Once the outermost scope ends, each window gets its own cursor back: none for plain, the
  // hidden one for hidden.
  EXPECT_EQ(CursorOf(*plain), nullptr);
  EXPECT_NE(CursorOf(*hidden), nullptr);
  // The global cursor is reset so later tests start without it.
  platform::SetCursor(nullptr);
}

}  // namespace
