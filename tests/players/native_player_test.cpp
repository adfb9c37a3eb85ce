// The native player: pictures centred on a black box, a line of text, the show time and the
// click that stands for the first key binding.
#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_toolkit.h"
#include "imaging/bitmap_bytes.h"
#include "players/players_fixture.h"
#include "players/vistle_player_native.h"

namespace {

// A 24-bit Windows bitmap of one colour.
std::string Bitmap(int width, int height) {
  // The bytes go into a std::string because TestModule files hold text bytes; AddModule turns them
  // back into a byte vector when it stores picture.bmp.
  const std::vector<std::uint8_t> bytes = SolidBmp24(width, height, {0x40, 0x40, 0x40, 0});
  return std::string(bytes.begin(), bytes.end());
}

// Index() opens the data pak on first use and is to be called after the records are stored, so
// each test adds its modules before NewPlayer.
class NativePlayerTest : public PlayersFixture {
 protected:
  // The player goes before the index it reads.
  void TearDown() override {
    // PlayersFixture::TearDown resets index_ and pak_, so the player is dropped before that call.
    player_.reset();
    PlayersFixture::TearDown();
  }
  cVistlePlayer_Native& NewPlayer(platform::NotifyTarget* host) {
    // Replaces any earlier player; the 1 and 3 come back as the end notification {3, 1} in the
    // show-time test.
    player_ = std::make_unique<cVistlePlayer_Native>(1, Index(), 3, host, &parent_);
    return *player_;
  }
  FakePaintBox& Box() { return *toolkit_.paintBoxes.back(); }
  // Content type 2 makes the record a picture, read from a one-colour bitmap of the given size.
  void AddImage(std::int32_t id, int width, int height) {
    AddModule(id, "Image" + std::to_string(id), {{{"picture.bmp", Bitmap(width, height)}}},
              [](VistleRecord& r) { r.data.contentType = 2; });
  }
  // Content type 1 makes the record text, taken from the module's variables.
  void AddText(std::int32_t id, const TestModule& module) {
    AddModule(id, "Text" + std::to_string(id), module,
              [](VistleRecord& r) { r.data.contentType = 1; });
  }

  FakeToolkit toolkit_;
  std::unique_ptr<cVistlePlayer_Native> player_;
};

TEST_F(NativePlayerTest, APictureIsCentredOnTheBlackBoxAndCutOnAllSidesWhenLarger) {
  struct Case {
    int width, height;
    int x, y;
  };
  // Each offset is (800 - width) / 2 and (600 - height) / 2 with integer division toward zero:
  // 1024 gives -112, 400 gives 200, 801 gives -1 / 2 = 0 and 1025 gives -225 / 2 = -112; heights
  // 599 and 601 both give 0.
  const Case cases[] = {
      {1024, 768, -112, -84}, {400, 300, 200, 150}, {801, 599, 0, 0}, {1025, 601, -112, 0}};
  std::int32_t id = 1;
  for (const Case& c : cases) AddImage(id++, c.width, c.height);
  NewPlayer(&host_);
  EXPECT_EQ(Box().parent, &parent_);
  EXPECT_EQ(Box().bounds, (platform::Rect{0, 0, 800, 600}));
  EXPECT_EQ(Box().pointer, platform::PointerShape::Hand);
  EXPECT_EQ(player_->GetPaintBox(), &Box());
  EXPECT_EQ(player_->GetType(), 1);
  id = 1;
  for (const Case& c : cases) {
    // Switch also loads on a player with nothing open yet; each Paint holds one black fill and the
    // picture.
    player_->Switch(Record(id++));
    const FakePaintSurface painted = Box().Paint();
    ASSERT_EQ(painted.fills.size(), 1u);
    EXPECT_EQ(painted.fills[0].colour, platform::kBlack);
    ASSERT_EQ(painted.images.size(), 1u) << c.width;
    EXPECT_EQ(painted.images[0].x, c.x) << c.width;
    EXPECT_EQ(painted.images[0].y, c.y) << c.width;
    EXPECT_EQ(painted.images[0].image.width, c.width);
    EXPECT_EQ(painted.images[0].image.height, c.height);
  }
  // The box is invalidated once for each picture shown.
  EXPECT_EQ(Box().invalidations, static_cast<int>(std::size(cases)));
}

TEST_F(NativePlayerTest, TextIsTheSecondVariableAndStaysWhenAModuleHasNone) {
  AddText(1, {{}, {{"vs_First", "one"}}});
  AddText(2, {{}, {{"vs_First", "one"}, {"vs_Second", "Good morning"}}});
  struct Step {
    std::int32_t id;
    const char* shown;
  };
  NewPlayer(&host_);
  // Module 1 has no vs_Second, so it first shows an empty text and, after module 2, keeps showing
  // Good morning; the text is white at (0, 0) in each step.
  for (const Step& step : {Step{1, ""}, Step{2, "Good morning"}, Step{1, "Good morning"}}) {
    player_->Switch(Record(step.id));
    const FakePaintSurface painted = Box().Paint();
    ASSERT_EQ(painted.texts.size(), 1u);
    EXPECT_EQ(painted.texts[0].text, step.shown) << step.id;
    EXPECT_EQ(painted.texts[0].x, 0);
    EXPECT_EQ(painted.texts[0].y, 0);
    EXPECT_EQ(painted.texts[0].style.colour, platform::kWhite);
  }
}

TEST_F(NativePlayerTest, AClickActsAsTheFirstKeyBindingsKey) {
  // Keys binds 0x70 first and 0x41 second, so a click posts a key-down for 0x70; Text2 has the
  // same variables but no keys.
  AddModule(1, "Keys", {{}, {{"a", "b"}, {"c", "d"}}, {{2, 0x70, "help"}, {1, 0x41, ""}}},
            [](VistleRecord& r) { r.data.contentType = 1; });
  AddText(2, {{}, {{"a", "b"}, {"c", "d"}}});
  NewPlayer(&host_).Open(Record(1));
  Box().Click();
  // Take returns an empty optional when nothing was posted.
  const auto posted = host_.Take(0);
  ASSERT_TRUE(posted);
  EXPECT_EQ(*posted, (std::pair<int, std::intptr_t>{platform::kNotifyKeyDown, 0x70}));
  // With no key bindings in Text2 a click posts nothing.
  player_->Switch(Record(2));
  Box().Click();
  EXPECT_EQ(host_.Pending(), 0u);
  // A player without a host has nowhere to post the click.
  NewPlayer(nullptr).Open(Record(1));
  Box().Click();
  EXPECT_EQ(host_.Pending(), 0u);
}

TEST_F(NativePlayerTest, TheShowTimeIsTheDurationOrThirtySeconds) {
  AddImage(1, 8, 8);
  NewPlayer(&host_).Open(Record(1));
  player_->Start(0, 0, true);
  // This record gets the thirty-second show time: nothing at 29999 ms, the end {3, 1} at 30000,
  // and nothing in the next 60000 ms, so it fires once.
  timers_.Advance(29999);
  EXPECT_EQ(host_.Pending(), 0u);
  timers_.Advance(1);
  EXPECT_EQ(host_.Take(0), (std::pair<int, std::intptr_t>{3, 1}));
  timers_.Advance(60000);
  EXPECT_EQ(host_.Pending(), 0u);
}

TEST_F(NativePlayerTest, AnUnknownContentTypeFailsToLoadAndPaintsNothing) {
  // Content type 3 is neither text (1) nor picture (2), so Open throws, and the box afterwards
  // paints no image or text.
  AddModule(1, "Sound", {{{"sound.wav", "RIFF"}}}, [](VistleRecord& r) { r.data.contentType = 3; });
  NewPlayer(&host_);
  EXPECT_EQ(Error([&] { player_->Open(Record(1)); }),
            "Unknown content type received in Native player.");
  const FakePaintSurface painted = Box().Paint();
  EXPECT_TRUE(painted.images.empty());
  EXPECT_TRUE(painted.texts.empty());
}

TEST_F(NativePlayerTest, ABrokenPictureFailsTheLoadWithItsReason) {
  // The file starts with BM but is not a full bitmap; only that an error was thrown is checked,
  // not its wording.
  AddModule(1, "Broken", {{{"broken.bmp", "BM but not really"}}},
            [](VistleRecord& r) { r.data.contentType = 2; });
  NewPlayer(&host_);
  EXPECT_NE(Error([&] { player_->Open(Record(1)); }), "no error");
  EXPECT_TRUE(Box().Paint().images.empty());
}

}  // namespace
