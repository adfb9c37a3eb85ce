// A dialog with the common controls on the X display: what they show, and the user's clicks
// (sent by xdotool) reaching their handlers.
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include "platform/toolkit.h"

namespace {

using platform::Rect;
using platform::Rgb;

constexpr Rgb kDarkRed = 0xC00000;

bool Greenish(Rgb c) {
  return ((c >> 8) & 0xFF) > 0x50 && (c >> 16) < 0x40 && (c & 0xFF) < 0x40;
}
bool Grey(Rgb c) {
  int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r > 0x60 && r < 0xB0 && r == g && g == b;
}
bool Reddish(Rgb c) {
  return (c >> 16) > 0x80 && (c & 0xFFFF) < 0x4040;
}
bool Bluish(Rgb c) {
  return (c & 0xFF) > ((c >> 16) & 0xFF) + 0x40;
}
// The first and last row of the rectangle holding a pixel that passes the test; {-1, -1} if none.
template <typename Test>
std::pair<int, int> RowsWith(const Screenshot& shot, const Rect& r, Test test) {
  std::pair<int, int> rows{-1, -1};
  for (int y = r.top; y < r.top + r.height; ++y) {
    if (shot.Count({r.left, y, r.width, 1}, test) == 0) continue;
    if (rows.first < 0) rows.first = y;
    rows.second = y;
  }
  return rows;
}

class CommonControls : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    form_ = Kit().CreateWindow(nullptr, platform::WindowBorder::Dialog);
    form_->SetTitle("Controls");
    form_->SetBounds({0, 0, 400, 300});
    title_ = Kit().CreateLabel(*form_, {10, 10, 200, 20});
    title_->SetText("Available Vistles");
    title_->SetStyle({platform::kBlack, true});
    list_ = Kit().CreateCheckListBox(*form_, kList);
    for (const char* line : {"Alpha", "Beta", "Gamma"}) list_->AddLine(line);
    list_->SetChecked(0, true);
    list_->SetDrawHandler([](int line, bool, platform::CheckListLine& look) {
      if (line == 0) look.style = {platform::kGreen, true};
      if (line == 2) look.style = {kDarkRed, false};
      look.greyed = line == 1;
      look.text += " ........";
    });
    list_->SetClickHandler([this] { ++listClicks_; });
    preview_ = Kit().CreateCheckBox(*form_, {220, 35, 150, 24});
    preview_->SetCaption("Pre&view");
    preview_->SetChecked(true);
    preview_->SetClickHandler([this] { ++previewClicks_; });
    month_ = Kit().CreateComboBox(*form_, {220, 70, 150, 30});
    month_->SetItems({"January", "February", "March"});
    month_->SetSelected(1);
    month_->SetChangeHandler([this] { ++monthChanges_; });
    getNew_ = Kit().CreateButton(*form_, {220, 110, 150, 30});
    getNew_->SetCaption("&Get New Vistles Now...");
    getNew_->SetBold(true);
    getNew_->SetDefault(true);
    getNew_->SetClickHandler([this] { ++buttonClicks_; });
    progress_ = Kit().CreateProgressBar(*form_, kProgress);
    progress_->SetRange(0, 200);
    progress_->SetPosition(100);
    panel_ = Kit().CreatePanel(*form_, {10, 180, 380, 60});
    panel_->SetBackground(platform::kBlack);
    close_ = Kit().CreateButton(*panel_, {10, 10, 100, 30});
    close_->SetCaption("&Close");
    close_->SetClickHandler([this] { ++closeClicks_; });
    form_->SetVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return form_->Visible(); }));
    PumpPending();
  }

  static constexpr Rect kList{10, 35, 200, 100}, kProgress{10, 150, 380, 16};
  // The list's text column, right of the check marks (whose grey edges would count as text).
  static constexpr Rect kListText{40, 35, 170, 100};
  std::unique_ptr<platform::Window> form_;
  std::unique_ptr<platform::Label> title_;
  std::unique_ptr<platform::CheckListBox> list_;
  std::unique_ptr<platform::CheckBox> preview_;
  std::unique_ptr<platform::ComboBox> month_;
  std::unique_ptr<platform::Button> getNew_;
  std::unique_ptr<platform::ProgressBar> progress_;
  std::unique_ptr<platform::Panel> panel_;
  std::unique_ptr<platform::Button> close_;
  int listClicks_ = 0, previewClicks_ = 0, monthChanges_ = 0, buttonClicks_ = 0, closeClicks_ = 0;
};

TEST_F(CommonControls, ShowWhatTheirOwnerSet) {
  Screenshot shot("common_controls");
  // The owner's line styles: green, greyed, dark red.
  auto green = RowsWith(shot, kListText, Greenish);
  auto grey = RowsWith(shot, kListText, Grey);
  auto red = RowsWith(shot, kListText, Reddish);
  ASSERT_GE(green.first, 0);
  ASSERT_GE(grey.first, 0);
  EXPECT_LT(green.second, grey.first);
  EXPECT_LT(grey.second, red.first);
  // Half the bar is filled.
  const Rect left{kProgress.left, kProgress.top, 180, kProgress.height};
  const Rect right{kProgress.left + 200, kProgress.top, 180, kProgress.height};
  EXPECT_GT(shot.Count(left, Bluish), 100);
  EXPECT_EQ(shot.Count(right, Bluish), 0);
  // The panel's black shows around the button it holds.
  EXPECT_EQ(shot.At(10 + 200, 180 + 30), platform::kBlack);
  EXPECT_NE(shot.At(10 + 50, 180 + 25), platform::kBlack);
  // Nothing the owner set runs a handler.
  EXPECT_EQ(listClicks_ + previewClicks_ + monthChanges_ + buttonClicks_ + closeClicks_, 0);
  EXPECT_EQ(month_->Selected(), 1);
  EXPECT_TRUE(preview_->Checked());
  EXPECT_EQ(progress_->Position(), 100);
  progress_->SetPosition(500);
  EXPECT_EQ(progress_->Position(), 200);
}

TEST_F(CommonControls, TheUsersClicksReachTheirHandlers) {
  Run("xdotool mousemove 295 125 click 1");
  ASSERT_TRUE(PumpUntil([&] { return buttonClicks_ == 1; }));
  Run("xdotool mousemove 60 205 click 1");
  ASSERT_TRUE(PumpUntil([&] { return closeClicks_ == 1; }));

  Run("xdotool mousemove 235 47 click 1");
  ASSERT_TRUE(PumpUntil([&] { return previewClicks_ == 1; }));
  EXPECT_FALSE(preview_->Checked());

  // A click on the second line's text selects it; one on the third line's mark ticks it.
  // The lines are found by their text colours.
  Screenshot shot("common_controls_before_clicks");
  auto grey = RowsWith(shot, kListText, Grey);
  auto red = RowsWith(shot, kListText, Reddish);
  ASSERT_GE(grey.first, 0);
  ASSERT_GE(red.first, 0);
  int greyMiddle = (grey.first + grey.second) / 2, redMiddle = (red.first + red.second) / 2;
  Run("xdotool mousemove 120 " + std::to_string(greyMiddle) + " click 1");
  ASSERT_TRUE(PumpUntil([&] { return list_->Selected() == 1; }));
  EXPECT_GE(listClicks_, 1);
  int clicks = listClicks_;
  Run("xdotool mousemove 22 " + std::to_string(redMiddle) + " click 1");
  ASSERT_TRUE(PumpUntil([&] { return list_->Checked(2); }));
  EXPECT_GT(listClicks_, clicks);
  EXPECT_TRUE(list_->Checked(0));
  EXPECT_FALSE(list_->Checked(1));

  // The drop-down opens on a click; the keyboard picks the next month.
  Run("xdotool mousemove 295 85 click 1");
  PumpPending();
  Run("xdotool key Down Return");
  ASSERT_TRUE(PumpUntil([&] { return monthChanges_ == 1; }));
  EXPECT_EQ(month_->Selected(), 2);
}

}  // namespace
