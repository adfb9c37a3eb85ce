// The saver window's rules: which input ends the saver, the sleep notice and the error line.
#include <gtest/gtest.h>

#include "host/saver_fixture.h"
#include "platform/virtual_keys.h"

namespace {

using SaverWindowTest = SaverFixture;

// One row of the input table: a label for SCOPED_TRACE, the action run against the fixture, and
// whether that action must close the saver window.
struct InputCase {
  const char* what;
  std::function<void(SaverFixture&)> act;
  bool closes;
};

// The 8-pixel cases mark the boundary: a move of 8 on both axes keeps the saver open, while 9 on a
// single axis closes it. A diagonal of 8 and 8 is longer than 9 pixels, so the limit fits a check
// on each axis alone rather than on the distance moved.
TEST_F(SaverWindowTest, WithAPasswordAnyInputBeyondEightPixelsEndsTheSaver) {
  ProtectWithPassword();
  const InputCase cases[] = {
      {"8 and 8 pixels", [](SaverFixture& f) { f.MovePointer(8, 8); }, false},
      {"-8 and -8 pixels", [](SaverFixture& f) { f.MovePointer(-8, -8); }, false},
      {"9 pixels right", [](SaverFixture& f) { f.MovePointer(9, 0); }, true},
      {"9 pixels up", [](SaverFixture& f) { f.MovePointer(0, -9); }, true},
      {"left button", [](SaverFixture& f) { f.Form().PressButton(platform::MouseButton::Left); },
       true},
      {"right button",
       [](SaverFixture& f) { f.Form().PressButton(platform::MouseButton::Right); }, true},
      {"middle button",
       [](SaverFixture& f) { f.Form().PressButton(platform::MouseButton::Middle); }, true},
      {"a letter", [](SaverFixture& f) { f.Form().PressKey('A'); }, true},
      {"Escape", [](SaverFixture& f) { f.Form().PressKey(platform::kVkEscape); }, true},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case clears the windows and builds a fresh saver with Start, so a window closed by the
    // previous case is never reused.
    toolkit_.windows.clear();
    Start();
    // With a password the window starts non-interactive and hides the pointer; both are checked
    // again for every case because each case starts a new window.
    EXPECT_FALSE(window_->interactive);
    EXPECT_EQ(Form().pointer, platform::PointerShape::Hidden);
    c.act(*this);
    // The action runs once, then the expected close state is compared, so a case that should stay
    // open also proves that its input was ignored.
    EXPECT_EQ(Closed(), c.closes);
    window_.reset();
  }
  // Each close ended the loop once.
  EXPECT_EQ(toolkit_.app.quitCount, 7);
}

TEST_F(SaverWindowTest, WithoutAPasswordOnlyEscapeEndsTheSaver) {
  Start();
  ASSERT_TRUE(window_->interactive);
  // A 200-pixel move is far beyond the 8-pixel limit of the password case, yet it leaves this
  // saver running.
  EXPECT_FALSE(MovePointer(200, 200));
  EXPECT_FALSE(Form().PressButton(platform::MouseButton::Left));
  Form().PressKey('A');
  EXPECT_FALSE(Closed());
  // Without a password the pointer keeps the default shape instead of being hidden.
  EXPECT_EQ(Form().pointer, platform::PointerShape::Default);
  Form().PressKey(platform::kVkEscape);
  EXPECT_TRUE(Closed());
  // Only the Escape key ended the loop, so the quit count is exactly one.
  EXPECT_EQ(toolkit_.app.quitCount, 1);
}

// A preview run disables the form, and a run with a hack window is not kept on top. In both runs,
// moves, clicks and Escape leave the window open.
TEST_F(SaverWindowTest, APreviewAndAHackIgnoreInput) {
  ProtectWithPassword();
  GetStartupState().mode = RunMode::Preview;
  Start();
  MovePointer(50, 50);
  Form().PressKey(platform::kVkEscape);
  EXPECT_FALSE(Closed());
  EXPECT_FALSE(Form().enabled);
  window_.reset();
  toolkit_.windows.clear();
  GetStartupState().mode = RunMode::FullScreen;
  // The mode is FullScreen again, so only the hack window set here separates this run from the
  // plain full-screen case.
  GetStartupState().hackWindow = 0x400001;
  Start();
  MovePointer(50, 50);
  Form().PressButton(platform::MouseButton::Left);
  Form().PressKey(platform::kVkEscape);
  EXPECT_FALSE(Closed());
  EXPECT_FALSE(Form().stayOnTop);
}

// ClickCloseBox returns false and the window stays open in full-screen. The same click is accepted
// once the mode is Preview.
TEST_F(SaverWindowTest, TheDesktopsCloseCommandIsRefusedInFullScreenOnly) {
  Start();
  EXPECT_FALSE(Form().ClickCloseBox());
  EXPECT_FALSE(Closed());
  window_.reset();
  toolkit_.windows.clear();
  GetStartupState().mode = RunMode::Preview;
  Start();
  EXPECT_TRUE(Form().ClickCloseBox());
}

TEST_F(SaverWindowTest, ASleepNoticeEndsAFullScreenSaver) {
  Start();
  // The first registered power event is told to suspend, and that alone closes a full-screen
  // saver.
  toolkit_.powerEvents.at(0)->Suspend();
  EXPECT_TRUE(Closed());
}

// The line enters at the right edge and moves 2 pixels a tick: a 300-pixel line in a 1024-pixel
// box takes (1024 + 300) / 2 = 662 ticks to pass, and the next tick starts it again.
TEST_F(SaverWindowTest, TheErrorLineCrossesTheScreenTwoPixelsEvery60Milliseconds) {
  Start();
  // The prefix is cleared, so the drawn text is only the 50 characters, which gives 300 pixels at
  // 6 pixels each.
  window_->errorPrefix.clear();
  window_->ShowError(std::string(50, 'x'));  // 300 pixels in the fake's font
  FakePaintBox& box = *toolkit_.paintBoxes.at(0);
  // The tick counts below rest on this 1024-pixel width.
  ASSERT_EQ(box.bounds.width, 1024);
  std::vector<int> drawnAt;
  // Tick n draws at 1024 - 2(n - 1), so tick 1 draws at 1024 and tick 662 at -298. After tick 662
  // marqueeX already reads -300, 2 pixels ahead of the drawing. Tick 663 draws at -300 and leaves
  // marqueeX wrapped back to 1024.
  for (int tick = 1; tick <= 663; ++tick) {
    toolkit_.timers.Advance(60);
    FakePaintSurface painted = box.Paint();
    // Each frame draws one text item, the error line, so texts[0] is always that line.
    ASSERT_EQ(painted.texts.size(), 1u);
    drawnAt.push_back(painted.texts[0].x);
    if (tick == 662) {
      EXPECT_EQ(window_->marqueeX, -300);
    }
  }
  EXPECT_EQ(drawnAt.front(), 1024);
  EXPECT_EQ(drawnAt[1], 1022);
  EXPECT_EQ(drawnAt[661], -298);
  EXPECT_EQ(drawnAt.back(), -300);
  EXPECT_EQ(window_->marqueeX, 1024);  // wrapped on the 663rd tick
  // After the wrap the line still carries the same message.
  EXPECT_EQ(box.Paint().texts.at(0).text, std::string(50, 'x'));
}

// The startup error is drawn after the product name and a colon with a space, in bold olive, once
// one 60 ms tick has passed.
TEST_F(SaverWindowTest, WithoutAManagerTheStartupErrorScrollsWithTheProductName) {
  StartupErrorText() = "Unkown exception received while loading settings.";
  settings_->productName = "Daily Stars";
  Start();
  toolkit_.timers.Advance(60);
  FakePaintSurface painted = toolkit_.paintBoxes.at(0)->Paint();
  ASSERT_EQ(painted.texts.size(), 1u);
  EXPECT_EQ(painted.texts[0].text,
            "Daily Stars: Unkown exception received while loading settings.");
  EXPECT_EQ(painted.texts[0].style.colour, platform::kOlive);
  EXPECT_TRUE(painted.texts[0].style.bold);
}

}  // namespace
