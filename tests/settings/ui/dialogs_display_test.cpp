// The settings, progress, download and about windows on the X display that xvfb-run gives:
// a screenshot of each checked by a few pixels, and a click on a link label reaching the
// desktop's default handler (a recording script, never a real browser).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "display_fixture.h"
#include "engine/manager_fixture.h"
#include "pak/pak_saver.h"
#include "settings/ui/branded_pak.h"
#include "platform/gio/gio_shell.h"
#include "settings/ui/about_form.h"
#include "settings/ui/settings_form_app.h"
#include "update/ui/download_form.h"

namespace {

using platform::Rect;
using platform::Rgb;

int Red(Rgb c) { return static_cast<int>(c >> 16); }
int Green(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Rgb c) { return static_cast<int>(c & 0xFF); }
bool PureBlue(Rgb c) { return Blue(c) > 0xE0 && Red(c) < 0x20 && Green(c) < 0x20; }
bool Greenish(Rgb c) { return Green(c) > 0x50 && Red(c) < 0x40 && Blue(c) < 0x40; }
bool Grey(Rgb c) { return Red(c) > 0x60 && Red(c) < 0xB0 && Red(c) == Green(c) && Green(c) == Blue(c); }
bool Bluish(Rgb c) { return Blue(c) > Red(c) + 0x40; }
bool Dark(Rgb c) { return Red(c) < 0x60 && Green(c) < 0x60 && Blue(c) < 0x60; }

// The desktop of this test process: the default handler of http addresses is a script that
// writes the address it got into a file. Set before GLib first reads the folders.
class RecordingDesktop : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dialogs_display_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root = name.data();
    std::filesystem::create_directories(root / "data/applications");
    std::filesystem::create_directories(root / "config");
    const auto script = root / "record.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Opened().string() << "'\n";
    ::chmod(script.c_str(), 0755);
    std::ofstream(root / "data/applications/saverhost-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string()
        << " %u\nMimeType=x-scheme-handler/http;text/html;\nNoDisplay=true\n";
    std::ofstream(root / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/http=saverhost-recorder.desktop\n";
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  static std::filesystem::path Opened() { return root / "opened.txt"; }
  static inline std::filesystem::path root;
};
const auto* const desktop = ::testing::AddGlobalTestEnvironment(new RecordingDesktop);

class DialogsOnScreen : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    toolkit_ = platform::gtk::OpenToolkit();
    ASSERT_NE(toolkit_, nullptr) << "no display: run under xvfb-run";
    platform::SetToolkit(toolkit_.get());
    platform::SetShell(&shell_);
  }
  void TearDown() override {
    platform::SetShell(nullptr);
    platform::SetToolkit(nullptr);
    ManagerFixture::TearDown();
  }
  // The program's pak: a 400 x 160 blue settings picture with one link, a 400 x 300 dark blue
  // preview picture for the about box.
  std::string BrandedPak() {
    const std::string path = Path("branded.pak");
    WriteBrandedPak(path, {160, {20, 120, 200, 20}, "Visit our home page"});
    return path;
  }
  static void Shown(platform::Window& window) {
    window.SetVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return window.Visible(); }));
    PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PumpPending();
  }
  static void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0); }

  std::unique_ptr<platform::Toolkit> toolkit_;
  platform::GioShell shell_;
};

TEST_F(DialogsOnScreen, TheSettingsDialogShowsItsPictureAndALinkOpensTheDefaultHandler) {
  cVistleManager manager(false);
  TForm_Settings_App dialog(manager, *settings_, BrandedPak());
  // 400 x 160 picture above 88 pixels of controls, centred on the 1024 x 768 screen.
  const Rect window = dialog.Form().Bounds();
  ASSERT_EQ(window, (Rect{312, 260, 400, 248}));
  Shown(dialog.Form());
  Screenshot shot("settings");
  ASSERT_TRUE(shot.Taken());
  // The picture fills the top; the link's text lies on it; the controls sit below it.
  EXPECT_EQ(shot.Count({312 + 250, 260 + 10, 140, 100}, PureBlue), 140 * 100);
  EXPECT_GT(shot.Count({312 + 20, 260 + 120, 200, 20}, [](Rgb c) { return !PureBlue(c); }), 20);
  EXPECT_EQ(shot.Count({312, 260 + 170, 400, 70}, PureBlue), 0);
  EXPECT_GT(shot.Count({312 + 16, 260 + 160 + 12, 40, 13}, Dark), 5);  // "Birthday:"

  Run("xdotool mousemove " + std::to_string(312 + 40) + " " + std::to_string(260 + 128) +
      " click 1");
  std::string opened;
  ASSERT_TRUE(PumpUntil(
      [&] {
        std::ifstream file(RecordingDesktop::Opened());
        std::getline(file, opened);
        return !opened.empty();
      },
      std::chrono::seconds(20)));
  EXPECT_EQ(opened, "http://127.0.0.1/home");
}

TEST_F(DialogsOnScreen, TheProgressWindowShowsItsLinesAndBar) {
  TForm_DownloadProgress progress(nullptr, nullptr);
  progress.SetProcessText("Downloading files...");
  progress.SetActivityText("Receiving data");
  progress.BarProgress->SetPosition(50);
  const Rect window = progress.Form().Bounds();
  ASSERT_EQ(window, (Rect{323, 319, 377, 130}));
  Shown(progress.Form());
  Screenshot shot("progress");
  EXPECT_GT(shot.Count({323 + 40, 319 + 16, 150, 17}, Dark), 20);  // the process line
  EXPECT_GT(shot.Count({323 + 40, 319 + 40, 150, 17}, Dark), 20);  // the activity line
  EXPECT_GT(shot.Count({323 + 42, 319 + 64, 140, 16}, Bluish), 100);
  EXPECT_EQ(shot.Count({323 + 200, 319 + 64, 150, 16}, Bluish), 0);
  EXPECT_GT(shot.Count({323 + 151, 319 + 89 + 8, 75, 25}, Dark), 5);  // "Cancel"
}

TEST_F(DialogsOnScreen, TheDownloadListColoursInstalledScheduledAndAvailableLines) {
  AddRecord({1, "Installed module", KIND_REGULAR, FLAG_ENABLED | FLAG_AVAILABLE | FLAG_INSTALLED});
  AddRecord({2, "Scheduled module", KIND_REGULAR, FLAG_ENABLED | FLAG_AVAILABLE | FLAG_SCHEDULED});
  AddRecord({3, "Available module", KIND_REGULAR, FLAG_ENABLED | FLAG_AVAILABLE});
  cVistleManager manager(false);
  RecordList list =
      manager.ListRecords(kAllChannels, -1, 0xFFFFFFFF, FLAG_DELETED, false, false, false);
  {
    TForm_Download form(nullptr, manager, *settings_, list, nullptr);
    const Rect window = form.Form().Bounds();
    ASSERT_EQ(window, (Rect{312, 171, 400, 425}));
    Shown(form.Form());
    Screenshot shot("download");
    // The first line is selected and keeps the list's selection colours; the grey installed
    // line and the green available line below it show the records' own colours.
    const Rect text{312 + 8 + 30, 171 + 40, 340, 70};
    int selected = 0, grey = 0, green = 0;
    for (int y = text.top; y < text.top + text.height; ++y) {
      selected += shot.Count({text.left, y, text.width, 1}, Bluish) > text.width / 2;
      grey += shot.Count({text.left, y, text.width, 1}, Grey) > 0;
      green += shot.Count({text.left, y, text.width, 1}, Greenish) > 0;
    }
    EXPECT_GE(selected, 10);
    EXPECT_GE(grey, 5);
    EXPECT_GE(green, 5);
    EXPECT_GT(shot.Count({312 + 8, 171 + 8, 381, 29}, Dark), 50);  // the instruction text
  }
  manager.FreeList(list);
}

TEST_F(DialogsOnScreen, TheAboutBoxShowsThePictureAndTheVersion) {
  TForm_About about(nullptr, BrandedPak());
  const Rect window = about.Form().Bounds();
  ASSERT_EQ(window, (Rect{312, 234, 400, 300}));
  Shown(about.Form());
  Screenshot shot("about");
  EXPECT_EQ(shot.At(312 + 20, 234 + 20), 0x000080u);
  EXPECT_GT(shot.Count({312 + 100, 234 + 272, 200, 17}, Greenish), 10);
}

}  // namespace
