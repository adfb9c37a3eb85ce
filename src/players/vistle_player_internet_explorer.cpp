// The web-page player: the page, its show time and the links the user follows out of it.
#include "players/vistle_player_internet_explorer.h"

#include "foundation/documents.h"

#include <cstdlib>
#include <stdexcept>
#include <strings.h>

#include "foundation/log.h"
#include "foundation/registry.h"
#include "platform/shell.h"
#include "platform/web_controls.h"
#include "players/player_timer.h"
#include "players/runtime_names.h"
#include "players/shown_file.h"

namespace {

// The version asked for when no record says otherwise.
constexpr std::uint32_t kDefaultRequiredVersion = 4;

bool IsWebAddress(const std::string& address) {
  return ::strncasecmp(address.c_str(), "http:", 5) == 0 ||
         ::strncasecmp(address.c_str(), "https:", 6) == 0;
}

}  // namespace

std::uint32_t InstalledBrowserVersion() {
  cRegistry key;
  if (!key.OpenKey(registry::Root::LocalMachine, kBrowserVersionKey)) {
    return kWebEngineBrowserVersion;
  }
  std::optional<std::string> pinned;
  try {
    pinned = key.ReadText(kBrowserVersionValue);
  } catch (const std::exception&) {
    // A value of another type pins nothing readable: no version.
    return 0;
  }
  if (!pinned) return kWebEngineBrowserVersion;
  // The leading integer, as "5.50.4807.2300" gives 5; no digits give 0.
  return static_cast<std::uint32_t>(std::strtol(pinned->c_str(), nullptr, 10));
}


cVistlePlayer_InternetExplorer::cVistlePlayer_InternetExplorer(
    std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
    platform::NotifyTarget* hostWindow, platform::Control* parentControl)
    : cVistlePlayer(channel, index, finishCode, hostWindow, parentControl) {
  try {
    if (!parentControl) throw std::runtime_error("The page has no place to show.");
    browser_ = platform::GetWebControls().CreateBrowserControl(*parentControl);
  } catch (const std::exception& error) {
    LogMessage(LOG_ERROR, "%s", error.what());
    throw std::runtime_error(std::string("This screensaver requires ") + kWebEngineName + ".");
  }
  browser_->SetBeforeNavigateHandler([this](const std::string& address, bool& cancel) {
    OnBeforeNavigate2(address, cancel);
  });
  durationTimer_ = NewPlayerTimer(0, [this] { OnTimer(); });
}

cVistlePlayer_InternetExplorer::~cVistlePlayer_InternetExplorer() {
  browser_.reset();
  durationTimer_.reset();
}

void cVistlePlayer_InternetExplorer::Start(std::int32_t, std::uint8_t, bool) {
  StartShowTimer(*durationTimer_, mainRecord_ ? mainRecord_->data.duration : 0);
}

void cVistlePlayer_InternetExplorer::Load() {
  cVistleContent& shown = baseContent_ ? *baseContent_ : *mainContent_;
  // The page's own navigation is decided after this call returns, so the flag stays clear
  // until that first decision lets it through.
  navigationAllowed_ = false;
  browser_->Navigate(FileAddress(ShownFilePath(shown)));
  cVistlePlayer::Load();
}

bool cVistlePlayer_InternetExplorer::CheckRequirements(VistleRecord* record) {
  return InstalledBrowserVersion() >= record->data.requiredVersion;
}

std::string cVistlePlayer_InternetExplorer::GetRequirementMessage(VistleRecord* record) {
  const std::uint32_t required = record ? std::uint32_t{record->data.requiredVersion} : kDefaultRequiredVersion;
  return std::string("This screensaver requires ") + kWebEngineName + " version " +
         std::to_string(required) + " or better. ";
}

void cVistlePlayer_InternetExplorer::OnBeforeNavigate2(const std::string& address, bool& cancel) {
  LogMessage(LOG_TRACE1, "cVistlePlayer_InternetExplorer::OnBeforeNavigate2");
  if (!navigationAllowed_) {
    navigationAllowed_ = true;
    return;
  }
  if (mainRecord_) index_.CountClick(*mainRecord_);
  cancel = true;
  // Only web addresses leave the screen saver; a failed open is ignored.
  if (IsWebAddress(address)) platform::GetShell().OpenAddress(address);
}

void cVistlePlayer_InternetExplorer::OnTimer() {
  durationTimer_->SetEnabled(false);
  NotifyFinished();
}
