#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/manager_fixture.h"
#include "engine/pak_ops.h"
#include "fakes/fake_controls.h"
#include "fakes/fake_notify.h"
#include "fakes/fake_timer.h"
#include "fakes/fake_web_controls.h"
#include "fakes/recording_shell.h"
#include "foundation/log.h"

// What a test content module holds, besides its index record.
struct TestModule {
  using Texts = std::vector<std::pair<std::string, std::string>>;
  struct Key {
    std::uint8_t kind;
    std::uint32_t code;
    std::string command;
  };
  TestModule(Texts files = {}, Texts variables = {}, std::vector<Key> keys = {})
      : files(std::move(files)), variables(std::move(variables)), keys(std::move(keys)) {}

  Texts files;      // name, bytes
  Texts variables;  // name, value
  std::vector<Key> keys;
};

// The manager's surroundings for one player: a data pak read through the manager's index
// class, a parent panel of 800 x 600, a host window, fake timers, movie and browser controls
// and default handlers, and the program log at trace level.
class PlayersFixture : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    platform::SetTimerFactory(&timers_);
    SetLogLevel(LOG_TRACE1, true);
  }
  void TearDown() override {
    records_.clear();
    index_.reset();
    pak_.reset();
    SetLogLevel(LOG_TRACE1, false);
    platform::SetTimerFactory(nullptr);
    ManagerFixture::TearDown();
  }

  // Stores the record (player type, base and anything `change` sets) and writes its module.
  void AddModule(std::int32_t id, const std::string& name, const TestModule& module,
                 const std::function<void(VistleRecord&)>& change = {}) {
    AddRecord({id, name.c_str()}, [&](VistleRecord& r) {
      r.data.baseId = -1;
      if (change) change(r);
    });
    cPakFile pak(ContentPath(name + ".pak"), false, 0, PAK_COMPRESSION_ZLIB, PAK_READ_WRITE);
    cPakVistle written(&pak, false);
    for (const auto& [file, bytes] : module.files) {
      cPakVistleFile stored(&pak, false, PAK_NEW_INDEX);
      stored.Store(file, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    for (const auto& [variable, value] : module.variables) written.AddVariable(variable, value);
    for (const TestModule::Key& key : module.keys) written.AddKey(key.kind, key.code, key.command);
  }
  // Opens the data pak as the manager does; call after the records are stored.
  cPakOps& Index() {
    if (!index_) {
      pak_ = std::make_unique<cPakFile>(settings_->opsFile, true, 0, PAK_COMPRESSION_ZLIB,
                                        PAK_READ_WRITE);
      index_ = std::make_unique<cPakOps>(pak_.get(), true);
    }
    return *index_;
  }
  // A record lent to the player, as the manager's channel lends it.
  VistleRecord* Record(std::int32_t id) {
    records_.push_back(Index().LoadRecord(id));
    return records_.back().get();
  }
  std::string Error(const std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "no error";
  }
  // The program log's lines that start with `prefix`.
  std::vector<std::string> Traces(const std::string& prefix) const {
    std::vector<std::string> lines = ProgramLog();
    std::erase_if(lines, [&](const std::string& line) { return line.rfind(prefix, 0) != 0; });
    return lines;
  }
  FakeTimer& LastTimer() { return *timers_.timers.back(); }

  FakeTimerFactory timers_;
  FakeWebControls web_;
  RecordingShell shell_;
  FakePanel parent_{nullptr, {0, 0, 800, 600}};
  FakeNotifyTarget host_;
  std::unique_ptr<cPakFile> pak_;
  std::unique_ptr<cPakOps> index_;
  std::vector<RecordPtr> records_;
};
