#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/manager_fixture.h"
#include "engine/vistle_manager.h"
#include "fakes/fake_message_boxes.h"
#include "fakes/fake_toolkit.h"
#include "fakes/recording_shell.h"
#include "update/ui/download_progress.h"

// A manager over the test's data pak whose update cycle is played by the test: each phase
// "runs" by posting kNotifyTransferDone with the scripted result to the window that started
// it, and OnTransferDone says whether another phase follows. Records and their flags are real.
class ScriptedManager : public cVistleManager {
 public:
  ScriptedManager() : cVistleManager(false) {}

  void StartUpdate(platform::NotifyTarget* w, std::uint8_t mode) override {
    ++startUpdates;
    updateMode = mode;
    Begin(w);
  }
  bool StartDownloads(platform::NotifyTarget* w) override {
    ++startDownloads;
    if (!downloadsToStart) return false;
    Begin(w);
    return true;
  }
  bool OnTransferDone(std::int32_t result) override {
    doneResults.push_back(result);
    if (throwOnDone) throw std::runtime_error("The index is damaged.");
    if (phases.empty()) {
      window = nullptr;
      return false;
    }
    Post(phases.front());
    phases.pop_front();
    return true;
  }
  bool HasTransfer() override { return window != nullptr; }
  void CancelTransfer() override { ++cancels; }
  void SetAskDisconnect(bool ask) override { askDisconnect = ask; }
  std::uint32_t GetProgress() override { return progress; }
  std::uint32_t GetProgressMax() override { return progressMax; }
  std::string GetTransferStatus() override { return "Receiving data"; }
  std::string GetTransferItem() override { return "Vistle list"; }
  std::string GetTransferError() override { return "HTTP 404 Not Found"; }
  bool WasChanged() override { return changed; }

  // The results of the phases still to run; the first is posted when the cycle starts.
  std::deque<std::int32_t> phases{0};
  bool downloadsToStart = true;
  bool throwOnDone = false;
  bool changed = false;
  std::uint32_t progress = 150, progressMax = 300;
  int startUpdates = 0, startDownloads = 0, cancels = 0;
  std::uint8_t updateMode = 255;
  bool askDisconnect = false;
  std::vector<std::int32_t> doneResults;
  platform::NotifyTarget* window = nullptr;

 private:
  void Begin(platform::NotifyTarget* w) {
    window = w;
    Post(phases.front());
    phases.pop_front();
  }
  void Post(std::int32_t result) { window->Post(platform::kNotifyTransferDone, result); }
};

// The manager fixture plus the fake user interface every dialog test needs.
class DialogFixture : public ManagerFixture {
 protected:
  void TearDown() override {
    SetDownloadProgress(nullptr);
    ManagerFixture::TearDown();
  }
  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes_.shown) texts.push_back(box.text);
    return texts;
  }
  // The window the toolkit made with that title; fails the test when there is none.
  FakeWindow* WindowTitled(const std::string& title) const {
    for (FakeWindow* w : toolkit_.windows) {
      if (w->title == title) return w;
    }
    ADD_FAILURE() << "no window titled " << title;
    return nullptr;
  }
  int WindowsTitled(const std::string& title) const {
    int count = 0;
    for (FakeWindow* w : toolkit_.windows) count += w->title == title;
    return count;
  }

  FakeToolkit toolkit_;
  FakeMessageBoxes boxes_;
  RecordingShell shell_;
};
