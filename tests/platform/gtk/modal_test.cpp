// Modal runs of dialogs and message boxes on the X display.
#include <gtest/gtest.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <string>

#include "display_fixture.h"
#include "platform/gtk/toolkit_gtk.h"
#include "platform/message_box.h"
#include "platform/toolkit.h"

namespace {

using ModalRun = DisplayTest;

TEST_F(ModalRun, AClosedDialogEndsItsRunUnlessItsCloseHandlerRefuses) {
  auto owner = Kit().CreateWindow(nullptr, platform::WindowBorder::Dialog);
  owner->SetVisible(true);
  auto dialog = Kit().CreateWindow(owner.get(), platform::WindowBorder::Dialog);
  int closeAsks = 0;
  // ++closeAsks > 1 is 1 > 1, which is false, on the first close. It is 2 > 1 on the second, the
  // close that ends the run.
  dialog->SetCloseHandler([&] { return ++closeAsks > 1; });  // refuses the first time
  bool ownerEnabledDuringRun = true;
  auto user = Kit().CreateTimer();
  user->SetInterval(20);
  // The timer keeps firing every 20 ms inside ShowModal's loop, so the refused close is followed
  // by another. Each tick records whether the owner was enabled at that moment.
  user->SetHandler([&] {
    ownerEnabledDuringRun = owner->Enabled();
    dialog->Close();  // the first close is refused, the next one ends the run
  });
  user->SetEnabled(true);
  // A run ended by Close gives kModalClosed. Once it returns, the owner is enabled again and the
  // dialog is hidden.
  EXPECT_EQ(dialog->ShowModal(), platform::Window::kModalClosed);
  EXPECT_EQ(closeAsks, 2);
  EXPECT_FALSE(ownerEnabledDuringRun);
  EXPECT_TRUE(owner->Enabled());
  EXPECT_FALSE(dialog->Visible());

  // The timer is still enabled, so its new handler ends the next run with 6, which ShowModal
  // passes back.
  user->SetHandler([&] { dialog->EndModal(6); });
  EXPECT_EQ(dialog->ShowModal(), 6);
}

TEST_F(ModalRun, QuittingTheProgramEndsADialogsRunAndTheLoop) {
  auto dialog = Kit().CreateWindow(nullptr, platform::WindowBorder::Dialog);
  auto quit = Kit().CreateTimer();
  quit->SetInterval(20);
  quit->SetHandler([&] { Kit().App().Quit(); });
  quit->SetEnabled(true);
  EXPECT_EQ(dialog->ShowModal(), platform::Window::kModalClosed);
  // The guard fires after 5 s only if Run waits, instead of returning at once for the quit already
  // asked.
  bool guardFired = false;
  auto guard = Kit().CreateTimer();
  guard->SetInterval(5000);
  guard->SetHandler([&] {
    guardFired = true;
    Kit().App().Quit();
  });
  guard->SetEnabled(true);
  Kit().App().Run();  // the quit came first: returns at once
  EXPECT_FALSE(guardFired);
}

// Answers the message dialog that is showing, after noting its caption.
std::string AnswerOpenBox(int response) {
  // Walks every toplevel and picks the visible message dialog. response() sets the answer that
  // ends Show's run, and the title is returned only for the check.
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (auto* box = dynamic_cast<Gtk::MessageDialog*>(window); box && box->get_visible()) {
      box->response(response);
      return box->get_title();
    }
  }
  return "<no box>";
}

TEST_F(ModalRun, MessageBoxesAnswerWithTheButtonPressedAndTakeTheProgramsTitle) {
  Kit().App().SetTitle("Starwise Screensaver");
  auto boxes = platform::gtk::CreateMessageBoxes(Kit().App());
  auto owner = Kit().CreateWindow(nullptr, platform::WindowBorder::Dialog);
  owner->SetVisible(true);
  // An empty caption takes the program's title, and closing the box with DELETE_EVENT answers
  // kIdNo.
  struct Case {
    std::string caption;
    platform::MessageButtons buttons;
    int response, expected;
    std::string title;
  } cases[] = {
      {"", platform::MessageButtons::YesNo, Gtk::RESPONSE_YES, platform::kIdYes,
       "Starwise Screensaver"},
      {"Close Screensaver", platform::MessageButtons::YesNo, Gtk::RESPONSE_NO, platform::kIdNo,
       "Close Screensaver"},
      {"", platform::MessageButtons::YesNo, Gtk::RESPONSE_DELETE_EVENT, platform::kIdNo,
       "Starwise Screensaver"},
      {"Error", platform::MessageButtons::Ok, Gtk::RESPONSE_OK, platform::kIdOk, "Error"},
  };
  for (const Case& c : cases) {
    std::string shownTitle;
    // A fresh timer is made for each case. Its handler disables itself first, so each box is
    // answered once.
    auto user = Kit().CreateTimer();
    user->SetInterval(20);
    user->SetHandler([&] {
      user->SetEnabled(false);
      shownTitle = AnswerOpenBox(c.response);
    });
    user->SetEnabled(true);
    // Blocks in its own run until the timer's AnswerOpenBox responds.
    int answer = boxes->Show(owner.get(), c.caption, "Are you sure?",
                             platform::MessageIcon::Question, c.buttons);
    EXPECT_EQ(answer, c.expected) << c.caption;
    EXPECT_EQ(shownTitle, c.title);
  }
}

}  // namespace
