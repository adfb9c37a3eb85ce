#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/vistle_player.h"
#include "platform/browser_control.h"
#include "platform/timer.h"

// Shows a module's web page for the module's duration. The page's own first navigation passes;
// every later one (a link, a redirect, a frame) is counted as a click and cancelled, and web
// addresses open in the user's default browser instead.
class cVistlePlayer_InternetExplorer : public cVistlePlayer {
 public:
  // Creates the browser control filling the parent and the duration timer; without a browser
  // control it throws the message that names the web engine.
  cVistlePlayer_InternetExplorer(std::int32_t channel, cVistleIndex& index,
                                 std::int32_t finishCode, platform::NotifyTarget* hostWindow,
                                 platform::Control* parentControl);
  ~cVistlePlayer_InternetExplorer() override;

  std::int32_t GetType() override { return 4; }
  void Start(std::int32_t runCount, std::uint8_t sound, bool interactive) override;
  bool IsPlaying() override { return true; }
  void SetInteractive(bool interactive) override { browser_->SetEnabled(interactive); }
  platform::Control* GetControl() override { return browser_.get(); }
  void Load() override;
  bool CheckRequirements(VistleRecord* record) override;
  std::string GetRequirementMessage(VistleRecord* record) override;

  virtual void OnBeforeNavigate2(const std::string& address, bool& cancel);
  virtual void OnTimer();

 private:
  std::unique_ptr<platform::BrowserControl> browser_;
  std::unique_ptr<platform::Timer> durationTimer_;
  // Clear from Load until the page's own navigation has been let through.
  bool navigationAllowed_ = false;
};

// The browser version this machine offers web pages: the leading integer of the pinned value
// when an installer or administrator set one, else the web engine's own.
std::uint32_t InstalledBrowserVersion();

// A file: address for a full path, with every byte outside the plain path characters escaped.

