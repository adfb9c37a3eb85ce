#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/manager_fixture.h"
#include "engine/test_player.h"
#include "engine/vistle_manager_app.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_system_query.h"
#include "fakes/fake_toolkit.h"
#include "fakes/recording_shell.h"
#include "foundation/registry.h"
#include "host/startup_state.h"
#include "host/vistle_saver_app.h"
#include "platform/screen_saver_flag.h"

// A full-screen saver on a 1024 x 768 fake display with the pointer at (100, 100): the
// product's settings and data pak (ManagerFixture), test players, fake message boxes and
// default handlers.
class SaverFixture : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    GetStartupState() = {};
    GetStartupState().mode = RunMode::FullScreen;
    platform::SetScreenSaverRunning(true);
    platform::SetTimerFactory(&toolkit_.timers);
    // Updates are the user's to start: no transfer runs behind these tests.
    settings_->syncMethod = 1;
  }
  void TearDown() override {
    window_.reset();
    manager_.reset();
    platform::SetTimerFactory(nullptr);
    platform::SetScreenSaverRunning(false);
    StartupErrorText() = kDataFilesMissing;
    GetStartupState() = {};
    ManagerFixture::TearDown();
  }

 public:
  void ProtectWithPassword() {
    cRegistry key;
    ASSERT_TRUE(key.CreateKey(registry::Root::CurrentUser, "Control Panel\\Desktop"));
    ASSERT_EQ(key.WriteDword("ScreenSaveUsePassword", 1), 0u);
  }
  // Channel `channel` of the current edition at `rect` in the 800 x 600 design space.
  void SetChannel(int channel, PakRect rect) {
    ChangeEdition(0, [&](PakEdition& edition, cPakEditions&) {
      edition.channels[channel].enabled = 1;
      edition.channels[channel].rect = rect;
    });
  }
  // A regular module of one channel with its module file and key bindings.
  void AddModule(std::int32_t id, const std::string& name, int channel,
                 const std::vector<TestKey>& keys = {}) {
    WriteModule(name + ".pak", {{name + ".html", "<p>"}}, keys);
    TestRecord record{id, name.c_str()};
    record.channelMask = 1u << channel;
    AddRecord(record, [](VistleRecord& r) { r.data.playerType = 2; });
  }
  void OpenManager() { manager_ = std::make_unique<cVistleManager_App>(false); }
  // Makes and shows the program's content window.
  TVistleSaver_App& Start() {
    window_ = std::make_unique<TVistleSaver_App>();
    window_->iniPath = Path("saverhost.ini");
    window_->Show();
    return *window_;
  }
  FakeWindow& Form() { return *toolkit_.windows.at(0); }
  bool Closed() { return Form().closeCount > 0; }
  // The pointer moves by (dx, dy) from where it was when the saver started.
  bool MovePointer(int dx, int dy) { return Form().MovePointer({100 + dx, 100 + dy}); }

  FakeToolkit toolkit_;
  FakeMessageBoxes boxes_;
  FakeSystemQuery system_;
  RecordingShell shell_;
  TestPlayerFactory players_;
  std::unique_ptr<cVistleManager_App> manager_;
  std::unique_ptr<TVistleSaver_App> window_;
};
