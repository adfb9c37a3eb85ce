// The players with the real controls on a virtual X display: a movie that sees its variables and
// ends, the horoscope reading on the movie's page, a web page whose link goes to the default
// browser, and a JPEG picture centred on screen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "display_fixture.h"
#include "engine/horoscope_data.h"
#include "imaging/jpeg_writer.h"
#include "platform/gio/gio_shell.h"
#include "platform/gtk/web_engine.h"
#include "players/player_factory_standard.h"
#include "players/players_fixture.h"
#include "players/shown_date.h"
#include "players/vistle_player_flash.h"

namespace {

// The players' surroundings of PlayersFixture, with the GTK toolkit, the web engine and the
// desktop's default handlers in place of the fakes, in a shown 800 x 600 window.
class PlayersOnScreen : public PlayersFixture {
 protected:
  void SetUp() override {
    PlayersFixture::SetUp();
    // GLib reads these once, so they are set before anything starts it.
    InstallRecordingBrowser();
    toolkit_ = platform::gtk::OpenToolkit();
    ASSERT_NE(toolkit_, nullptr) << "no display: run under xvfb-run";
    platform::SetToolkit(toolkit_.get());
    platform::SetTimerFactory(toolkit_.get());
    engine_ = std::make_unique<platform::gtk::WebEngine>();
    platform::SetWebControls(engine_.get());
    platform::SetShell(&gio_);
    window_ = toolkit_->CreateWindow(nullptr, platform::WindowBorder::None);
    window_->SetBounds({0, 0, 800, 600});
    panel_ = toolkit_->CreatePanel(*window_, {0, 0, 800, 600});
    window_->SetVisible(true);
  }
  void TearDown() override {
    player_.reset();
    panel_.reset();
    window_.reset();
    platform::SetShell(nullptr);
    platform::SetWebControls(nullptr);
    engine_.reset();
    platform::SetTimerFactory(nullptr);
    platform::SetToolkit(nullptr);
    PlayersFixture::TearDown();
  }
  // The desktop's default browser becomes a script that writes down each address it is given,
  // so nothing opens a real browser.
  void InstallRecordingBrowser() {
    const std::string data = Path("xdg-data"), config = Path("xdg-config");
    const std::string script = Path("browser.sh");
    std::filesystem::create_directories(data + "/applications");
    std::filesystem::create_directories(config);
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << OpenedRecord() << "'\n";
    ::chmod(script.c_str(), 0755);
    std::ofstream(data + "/applications/recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(config + "/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
           "x-scheme-handler/https=recorder.desktop\n";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  std::string OpenedRecord() const { return Path("opened.txt"); }
  // Creates the player of that kind in the panel, opens the record and starts it.
  cVistlePlayer& Play(PlayerKind kind, std::int32_t id) {
    player_ = cPlayerFactory_Standard().Create(kind, 4, Index(), 3, &host_, panel_.get());
    player_->Open(Record(id));
    player_->Rewind();
    player_->Start(2, 0, false);
    return *player_;
  }
  std::string Variable(const std::string& name) {
    return dynamic_cast<cVistlePlayer_Flash&>(*player_).GetVariable(name);
  }
  bool WaitForVariable(const std::string& name, const std::string& value) {
    return PumpUntil([&] { return Variable(name) == value; });
  }

  std::unique_ptr<platform::Toolkit> toolkit_;
  std::unique_ptr<platform::gtk::WebEngine> engine_;
  platform::GioShell gio_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Panel> panel_;
  std::unique_ptr<cVistlePlayer> player_;
};

TEST_F(PlayersOnScreen, AMovieSeesItsVariablesAndItsEndIsReported) {
  AddModule(1, "Movie",
            {{{"movie.html", R"(<!doctype html>
<style>#bar { width: 10px; height: 10px; background: red; animation: grow 0.6s 1 }
       @keyframes grow { to { width: 200px } }</style>
<div id="bar"></div>
<script>
  const file = movie.getVariable('vs_MainFile1');
  movie.setVariable('vs_Seen', [movie.getVariable('vs_Text'), file.slice(file.lastIndexOf('/') + 1),
                                movie.getVariable('vs_RunCount'), movie.getVariable('vs_Interactive')].join('|'));
</script>)"}},
             {{"vs_Text", "Hello\nmovie"}}},
            [](VistleRecord& r) { r.data.playerType = 2; });
  Play(PlayerKind::Flash, 1);
  EXPECT_TRUE(WaitForVariable("vs_Seen", "Hellomovie|movie.html|2|0")) << Variable("vs_Seen");
  ASSERT_TRUE(PumpUntil([&] { return host_.Pending() > 0; }));
  EXPECT_EQ(host_.Take(0), (std::pair<int, std::intptr_t>{3, 4}));
  EXPECT_FALSE(player_->IsPlaying());
}

TEST_F(PlayersOnScreen, TheHoroscopeMovieShowsTheReadingAndMovesToTomorrow) {
  HoroscopeReadings readings;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= kDays[month - 1]; ++day) {
      readings.Set(month, day, 4, "Leo " + std::to_string(month) + "/" + std::to_string(day));
    }
  }
  const std::string data = Path("readings.tmp");
  WriteHoroscopeData(data, readings);
  std::ifstream file(data, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  settings_->sign = 4;
  // The movie copies the reading into its page and reads the page back out; once shown, it
  // asks for tomorrow's reading.
  AddModule(10, "StarsMovie", {{{"stars.html", R"(<!doctype html>
<p id="page"></p>
<script>
  const page = document.getElementById('page');
  const show = () => {
    page.textContent = movie.getVariable('vs_Reading');
    movie.setVariable('vs_Page', page.textContent);
  };
  show();
  addEventListener('variable', (e) => { if (e.detail.name === 'vs_Reading') show(); });
  setTimeout(() => movie.fscommand('tomorrow'), 300);
</script>)"}},
                                {{"vs_Text", "Stars"}}});
  AddModule(1, "Horoscope", {{{"readings.dat", bytes}}}, [](VistleRecord& r) {
    r.data.baseId = 10;
    r.data.playerType = 100;
  });
  const DateParts today = LocalToday();
  const DateParts tomorrow = AddDays(today, 1);
  const std::string first = "Leo " + std::to_string(today.month) + "/" + std::to_string(today.day);
  const std::string next =
      "Leo " + std::to_string(tomorrow.month) + "/" + std::to_string(tomorrow.day);
  Play(PlayerKind::Horoscope, 1);
  std::vector<std::string> pages;
  ASSERT_TRUE(PumpUntil([&] {
    if (pages.empty() || pages.back() != Variable("vs_Page")) pages.push_back(Variable("vs_Page"));
    return pages.back() == next;
  })) << Variable("vs_Page");
  EXPECT_NE(std::find(pages.begin(), pages.end(), first), pages.end());
  EXPECT_EQ(Variable("vs_Title"), "Stars Reading for " + FormatWeekdayMonthDay(tomorrow));
}

TEST_F(PlayersOnScreen, AFollowedLinkIsCancelledAndHandedToTheDefaultBrowser) {
  AddModule(1, "Page", {{{"page.html", R"(<!doctype html>
<a id="link" href="http://followed.invalid/page">followed</a>
<a id="local" href="file:///etc/hostname">local</a>
<script>
  setTimeout(() => document.getElementById('local').click(), 200);
  setTimeout(() => document.getElementById('link').click(), 400);
</script>)"}}},
            [](VistleRecord& r) { r.data.playerType = 4; });
  Play(PlayerKind::InternetExplorer, 1);
  std::string opened;
  EXPECT_TRUE(PumpUntil([&] {
    std::ifstream in(OpenedRecord());
    std::getline(in, opened);
    return !opened.empty();
  })) << "the default browser was not started";
  EXPECT_EQ(opened, "http://followed.invalid/page");
  Index().FlushCounters();
  EXPECT_EQ(Copy(Index().LoadRecord(1)->data.totalClicks), 2u);
  std::ifstream in(OpenedRecord());
  const std::string all{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(all, "http://followed.invalid/page\n");
}

// A JPEG of the picture `colour` paints, at full quality and without colour subsampling, so its
// colours come back within a few steps.
std::string JpegOf(int width, int height, const std::function<platform::Rgb(int, int)>& colour) {
  JpegOptions options;
  options.quality = 100;
  options.fullChroma = true;
  const std::vector<unsigned char> bytes =
      EncodeJpeg(width, height, options, [&](int x, int y, JSAMPLE* p) {
        const platform::Rgb c = colour(x, y);
        p[0] = static_cast<JSAMPLE>(c >> 16);
        p[1] = static_cast<JSAMPLE>((c >> 8) & 0xFF);
        p[2] = static_cast<JSAMPLE>(c & 0xFF);
      });
  return std::string(bytes.begin(), bytes.end());
}

// Whether a pixel on screen is `wanted` give or take what the JPEG coding changed.
bool Near(platform::Rgb c, platform::Rgb wanted) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((wanted >> shift) & 0xFF)) > 24)
      return false;
  }
  return true;
}

TEST_F(PlayersOnScreen, AJpegPictureIsShownCentredAndCutOnAllSides) {
  // A 1024 x 768 picture on the 800 x 600 box lands at (-112, -84): picture columns 112 to 911
  // and rows 84 to 683 are on screen. Yellow lies outside them; inside, blue with red bands at
  // the left and right edges and a green band at the top, 16 pixels wide each.
  constexpr platform::Rgb kYellow = 0xFFFF00, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
  const std::string jpeg = JpegOf(1024, 768, [&](int x, int y) {
    if (x < 112 || x >= 912 || y < 84 || y >= 684) return kYellow;
    if (x < 128 || x >= 896) return kRed;
    if (y < 100) return kGreen;
    return kBlue;
  });
  AddModule(1, "Picture", {{{"picture.jpg", jpeg}}}, [](VistleRecord& r) {
    r.data.contentType = 2;
    r.data.playerType = 1;
  });
  Play(PlayerKind::Native, 1);
  ASSERT_TRUE(PumpUntil([&] { return Near(Screenshot("native_wait").At(400, 300), kBlue); }));
  Screenshot shot("native_picture");
  const auto near = [](platform::Rgb wanted) {
    return [wanted](platform::Rgb c) { return Near(c, wanted); };
  };
  EXPECT_EQ(shot.Count({0, 0, 800, 600}, near(kYellow)), 0);  // cut on all sides
  EXPECT_EQ(shot.Count({2, 20, 12, 560}, near(kRed)), 12 * 560);     // the left band
  EXPECT_EQ(shot.Count({786, 20, 12, 560}, near(kRed)), 12 * 560);   // the right band
  EXPECT_EQ(shot.Count({20, 2, 760, 12}, near(kGreen)), 760 * 12);   // the top band
  EXPECT_EQ(shot.Count({20, 20, 760, 560}, near(kBlue)), 760 * 560);
}

}  // namespace
