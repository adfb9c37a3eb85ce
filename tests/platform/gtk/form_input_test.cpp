// A form on the X display: covering the monitor, and the user's pointer, buttons and keys (sent
// by xdotool) arriving as the right events and key codes.
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"
#include "platform/toolkit.h"
#include "platform/virtual_keys.h"

namespace {

using platform::MouseButton;
using platform::Point;
using platform::Rect;

// Each test gets a borderless form, painted kCover, that covers the monitor. Its handlers append
// every pointer move, button press and key code to the vectors below in arrival order, so a test
// can compare whole sequences.
class FormInput : public DisplayTest {
 protected:
  void SetUp() override {
    // Must come first, because it opens and installs the toolkit that Kit() dereferences.
    DisplayTest::SetUp();
    form_ = Kit().CreateWindow(nullptr, platform::WindowBorder::None);
    form_->SetBackground(kCover);
    form_->SetPointerMotionHandler([this](Point p) {
      moves_.push_back(p);
      return true;
    });
    form_->SetButtonDownHandler([this](MouseButton b) {
      buttons_.push_back(b);
      return true;
    });
    form_->SetKeyDownHandler([this](unsigned key) {
      keys_.push_back(key);
      return true;
    });
    form_->CoverMonitor();
    form_->SetVisible(true);
    // As a second start asks: the keys then come to this window.
    Kit().App().PresentWindows();
  }

  // Static, so the captureless covered lambda in the test below can read it.
  static constexpr platform::Rgb kCover = 0x204060;
  std::unique_ptr<platform::Window> form_;
  std::vector<Point> moves_;
  std::vector<MouseButton> buttons_;
  std::vector<unsigned> keys_;
};

TEST_F(FormInput, CoversTheWholeScreen) {
  // The display is expected to be 1024x768. Checking MonitorSize first tells a wrongly sized
  // display apart from a form that failed to cover it.
  const Rect screen{0, 0, 1024, 768};
  EXPECT_EQ(Kit().GetScreen().MonitorSize(), (platform::Size{1024, 768}));
  ASSERT_TRUE(PumpUntil([&] { return form_->Bounds() == screen; }))
      << form_->Bounds().width << "x" << form_->Bounds().height;
  // Lets the queued draw run, so the screenshot shows the painted background rather than an
  // unpainted window.
  PumpPending();
  Screenshot shot("form_covers_screen");
  ASSERT_TRUE(shot.Taken());
  auto covered = [](platform::Rgb c) { return c == kCover; };
  for (Point corner : {Point{0, 0}, Point{1023, 0}, Point{0, 767}, Point{1023, 767}}) {
    EXPECT_EQ(shot.At(corner.x, corner.y), kCover) << corner.x << "," << corner.y;
  }
  // All 1024 × 768 = 786432 pixels must be kCover, which catches any gap or border that the four
  // corner checks would miss.
  EXPECT_EQ(shot.Count(screen, covered), 1024 * 768);
}

TEST_F(FormInput, PointerButtonsAndKeysArriveAsTheirEventsAndCodes) {
  // Until the form spans the screen, xdotool's pointer and keys could land outside it.
  ASSERT_TRUE(PumpUntil([&] { return form_->Bounds().width == 1024; }));
  PumpPending();

  Run("xdotool mousemove 300 200");
  // Intermediate moves may arrive first; only the last recorded point has to be 300,200.
  ASSERT_TRUE(PumpUntil([&] { return !moves_.empty() && moves_.back() == Point{300, 200}; }));
  EXPECT_EQ(Kit().GetScreen().PointerPosition(), (Point{300, 200}));

  // X numbers the buttons 1 left, 2 middle and 3 right, so these clicks must arrive as Left,
  // Right, Middle.
  Run("xdotool click 1 click 3 click 2");
  ASSERT_TRUE(PumpUntil([&] { return buttons_.size() >= 3; }));
  EXPECT_EQ(buttons_,
            (std::vector<MouseButton>{MouseButton::Left, MouseButton::Right, MouseButton::Middle}));

  // Letters arrive as their uppercase code, so "a" gives 'A', and shift+b gives Shift and then
  // 'B'. F5 gives 0x74, which is F1's 0x70 plus four. Next is the Page Down key.
  Run("xdotool key a shift+b 7 F5 F12 Escape Return space Tab Left Home Next Delete BackSpace");
  const std::vector<unsigned> expected{'A',
                                       platform::kVkShift,
                                       'B',
                                       '7',
                                       0x74,
                                       0x7B,
                                       platform::kVkEscape,
                                       platform::kVkReturn,
                                       platform::kVkSpace,
                                       platform::kVkTab,
                                       platform::kVkLeft,
                                       platform::kVkHome,
                                       platform::kVkNext,
                                       platform::kVkDelete,
                                       platform::kVkBack};
  // Waiting for the count and then comparing the whole vectors makes any extra, missing or
  // reordered code show.
  ASSERT_TRUE(PumpUntil([&] { return keys_.size() >= expected.size(); })) << keys_.size();
  EXPECT_EQ(keys_, expected);
}

TEST_F(FormInput, TheScreenSaverTimeoutIsTheDisplaysOrSixtySecondsWhenItHasNone) {
  Run("xset s 123");
  EXPECT_EQ(Kit().GetScreen().ScreenSaverTimeout(), 123);
  Run("xset s off");
  // "off" sets the display's timeout to zero, which ScreenSaverTimeout reports as 60.
  EXPECT_EQ(Kit().GetScreen().ScreenSaverTimeout(), 60);
}

}  // namespace
