// A paint box on the X display: its owner's rectangles, text and picture on screen, and a
// transparent click label with the hand pointer lying over it.
#include <gtest/gtest.h>

#include "display_fixture.h"
#include "platform/toolkit.h"

namespace {

using platform::Rect;
using platform::Rgb;

constexpr Rgb kRed = 0xFF0000, kGreenImage = 0x00FF00, kTextColour = 0xFFFFFF;

// A 40 x 30 opaque green picture.
platform::Argb32Image GreenPicture() {
  platform::Argb32Image image;
  image.width = 40;
  image.height = 30;
  image.stride = platform::Argb32Stride(40);
  image.words.assign(40 * 30, 0xFF000000u | kGreenImage);
  return image;
}

using PaintBoxOnScreen = DisplayTest;

TEST_F(PaintBoxOnScreen, ShowsWhatItsOwnerPaintsUnderATransparentClickLabel) {
  auto form = Kit().CreateWindow(nullptr, platform::WindowBorder::None);
  form->SetBounds({0, 0, 400, 300});
  auto box = Kit().CreatePaintBox(*form, {10, 10, 300, 200});
  box->SetBackground(platform::kBlack);
  box->SetPointer(platform::PointerShape::Hand);
  const platform::TextStyle bold{kTextColour, true};
  platform::Size textSize, shortExtent, longExtent;
  bool imageDrawn = false, badImageRefused = false;
  int paints = 0;
  box->SetPaintHandler([&](platform::PaintSurface& surface) {
    surface.FillRect({0, 0, 50, 50}, kRed);
    textSize = surface.DrawText(60, 10, "Hello, reader", bold);
    shortExtent = surface.TextExtent("Hello", bold);
    longExtent = surface.TextExtent("Hello, reader, and welcome", bold);
    imageDrawn = surface.DrawImage(20, 80, GreenPicture());
    platform::Argb32Image truncated = GreenPicture();
    truncated.words.resize(10);  // fewer words than its rows promise
    badImageRefused = !surface.DrawImage(100, 80, truncated);
    ++paints;
  });
  // A link label over the picture: no background of its own, the hand pointer, a click.
  auto link = Kit().CreateLabel(*form, {200, 150, 100, 20});
  link->SetText("link");
  link->SetStyle({0xFFFF00, false});
  link->SetPointer(platform::PointerShape::Hand);
  int linkClicks = 0;
  link->SetClickHandler([&] { ++linkClicks; });
  form->SetVisible(true);
  ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
  PumpPending();

  Screenshot shot("paint_box");
  EXPECT_EQ(shot.At(10 + 25, 10 + 25), kRed);
  EXPECT_EQ(shot.At(10 + 20 + 20, 10 + 80 + 15), kGreenImage);
  EXPECT_EQ(shot.At(10 + 250, 10 + 20), platform::kBlack);  // background
  EXPECT_TRUE(imageDrawn);
  EXPECT_TRUE(badImageRefused);
  EXPECT_EQ(shot.At(10 + 100 + 5, 10 + 80 + 5), platform::kBlack);
  ASSERT_GT(textSize.width, 0);
  EXPECT_GT(textSize.height, 8);
  EXPECT_LT(shortExtent.width, longExtent.width);
  const Rect textArea{10 + 60, 10 + 10, textSize.width, textSize.height};
  EXPECT_GT(shot.Count(textArea, [](Rgb c) { return c == kTextColour; }), 20);
  // Around the label's text the paint box shows through.
  const Rect linkArea{200, 150, 100, 20};
  auto yellowish = [](Rgb c) {
    return (c >> 16) > 0x80 && ((c >> 8) & 0xFF) > 0x80 && (c & 0xFF) < 0x40;
  };
  EXPECT_GT(shot.Count(linkArea, yellowish), 20);
  // A theme background behind the label would be a light grey: blue well above zero.
  EXPECT_EQ(shot.Count(linkArea, [](Rgb c) { return (c & 0xFF) > 0x40; }), 0);

  Run("xdotool mousemove 205 158 click 1");
  ASSERT_TRUE(PumpUntil([&] { return linkClicks == 1; }));
}

}  // namespace
