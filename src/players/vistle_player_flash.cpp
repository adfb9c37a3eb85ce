// The movie player: the movie control, its variables, its end and its commands.
#include "players/vistle_player_flash.h"

#include <strings.h>

#include <algorithm>
#include <stdexcept>

#include "engine/pak_ops.h"
#include "foundation/log.h"
#include "platform/web_controls.h"
#include "players/player_timer.h"
#include "players/runtime_names.h"
#include "players/shown_date.h"
#include "players/shown_file.h"

namespace {

// The end timer polls the movie at this interval, so a movie that has stopped is noticed up to
// this long afterwards.
constexpr unsigned kEndCheckInterval = 200;
// The version a module asks for when no record says otherwise: the runtime's own.
constexpr std::uint32_t kDefaultRequiredVersion = 1;

// Every construction failure is reported with this text, whatever the underlying error was. The
// detail only reaches the log.
std::string MovieRuntimeMissing() {
  return std::string("This screensaver requires the ") + kMovieRuntimeName + " version " +
         kMovieRuntimeVersionText + ". Download the " + kMovieRuntimeName + " from " +
         kProjectAddress + ".";
}

}  // namespace

bool IsCommand(const std::string& command, const char* name) {
  return ::strcasecmp(command.c_str(), name) == 0;
}

cVistlePlayer_Flash::cVistlePlayer_Flash(std::int32_t channel, cVistleIndex& index,
                                         std::int32_t finishCode,
                                         platform::NotifyTarget* hostWindow,
                                         platform::Control* parentControl)
    : cVistlePlayer(channel, index, finishCode, hostWindow, parentControl) {
  // No parent, no movie control and no timer factory all end in the same runtime-missing message.
  try {
    if (!parentControl) throw std::runtime_error("The movie has no place to play.");
    flash_ = platform::GetWebControls().CreateMovieControl(*parentControl);
    // Both handlers capture `this`; the destructor resets the control before anything else.
    flash_->SetFSCommandHandler([this](const std::string& command, const std::string& args) {
      EventHandler_OnFSCommand(command, args);
    });
    // How long a start takes to show something, for whoever traces it.
    flash_->SetFirstFrameHandler([this] {
      LogMessage(LOG_TRACE1, "cVistlePlayer::EventHandler_OnFirstFrame, channel=%d", channel_);
    });
    // The control takes input once Start or SetInteractive enables it.
    flash_->SetEnabled(false);
    // The timer is created disabled; Start enables it.
    endTimer_ = NewPlayerTimer(kEndCheckInterval, [this] { OnEndTimer(); });
  } catch (const std::exception& error) {
    LogMessage(LOG_ERROR, "%s", error.what());
    throw std::runtime_error(MovieRuntimeMissing());
  }
}

cVistlePlayer_Flash::~cVistlePlayer_Flash() {
  // The control's keyboard focus goes with it.
  flash_.reset();
  // The timer goes after the control. Its handler reaches the control only through IsPlaying,
  // which tolerates a null control.
  endTimer_.reset();
}

void cVistlePlayer_Flash::Load() {
  // With a base module, the base module's file is the movie and the main module only contributes
  // variables. Without one, the main module's file plays.
  cVistleContent& shown = baseContent_ ? *baseContent_ : *mainContent_;
  flash_->LoadMovie(0, ShownFilePath(shown));
  // The order is file variables before module variables, base before main each time, and the base
  // class's Load after all of them.
  if (baseContent_) SetFileVariables(*baseContent_, "vs_BaseFile");
  SetFileVariables(*mainContent_, "vs_MainFile");
  if (baseContent_) SetModuleVariables(*baseContent_);
  SetModuleVariables(*mainContent_);
  cVistlePlayer::Load();
}

void cVistlePlayer_Flash::SetFileVariables(cVistleContent& content, const std::string& prefix) {
  // Names are numbered from 1: a main module with two files sets vs_MainFile1 and vs_MainFile2,
  // each holding that file's extracted path.
  const int count = content.GetModule()->FileCount();
  for (int i = 0; i < count; ++i) {
    const std::string& path = content.GetFile(i)->ExtractedPath();
    SetVariable(prefix + std::to_string(i + 1), path);
    LogMessage(LOG_TRACE1, "SetVariable: %s%d=%s.", prefix, i + 1, path);
  }
}

void cVistlePlayer_Flash::SetModuleVariables(cVistleContent& content) {
  cPakVistle* module = content.GetModule();
  const int count = module->VariableCount();
  for (int i = 0; i < count; ++i) SetModuleVariable(content, module->LoadVariable(i));
}

void cVistlePlayer_Flash::SetModuleVariable(cVistleContent&, const PakVariable& variable) {
  const std::string& name = variable.name.str();
  // A variable without a name is skipped rather than set under an empty name.
  if (name.empty()) return;
  std::string value = variable.value.str();
  // Line feeds would break the movie's lines; carriage returns stay.
  value.erase(std::remove(value.begin(), value.end(), '\n'), value.end());
  SetTracedVariable(name, value);
}

void cVistlePlayer_Flash::Start(std::int32_t runCount, std::uint8_t sound, bool interactive) {
  const DateParts today = LocalToday();
  // Without a main record, the movie is told a duration of 0.
  const std::uint32_t duration = mainRecord_ ? mainRecord_->data.duration : 0;
  SetTracedVariable("vs_RunCount", std::to_string(runCount));
  SetTracedVariable("vs_Duration", std::to_string(duration));
  SetTracedVariable("vs_Year", std::to_string(today.year));
  SetTracedVariable("vs_Month", std::to_string(today.month));
  SetTracedVariable("vs_Day", std::to_string(today.day));
  // Only a sound value of 2 passes through; every other value reaches the movie as 0.
  SetTracedVariable("vs_Sound", sound == 2 ? "2" : "0");
  SetTracedVariable("vs_Interactive", interactive ? "1" : "0");
  SetTracedVariable("vs_Edition", std::to_string(CurrentEdition()));
  // Looping is off so the movie stops at its end, which is the state the end timer waits for.
  flash_->SetLoop(false);
  Play();
  flash_->SetEnabled(interactive);
  endTimer_->SetEnabled(true);
  if (interactive) flash_->SetFocus();
}

void cVistlePlayer_Flash::SetInteractive(bool interactive) {
  // Does nothing once the control is gone.
  if (!flash_) return;
  flash_->SetEnabled(interactive);
  SetTracedVariable("vs_Interactive", interactive ? "1" : "0");
  if (interactive) {
    flash_->SetFocus();
  } else {
    // The movie starts again from its first frame.
    Stop();
    Rewind();
    Play();
  }
}

// `record` must not be null here, unlike in GetRequirementMessage.
bool cVistlePlayer_Flash::CheckRequirements(VistleRecord* record) {
  // The major number is taken from the upper 16 bits of the version. For example, 0x00060000 gives
  // 6, which satisfies any requiredVersion up to 6.
  const std::uint32_t major = static_cast<std::uint32_t>(flash_->Version()) >> 16;
  return major >= record->data.requiredVersion;
}

std::string cVistlePlayer_Flash::GetRequirementMessage(VistleRecord* record) {
  // A null record asks for the default version 1.
  const std::uint32_t required = record ? std::uint32_t{record->data.requiredVersion} : kDefaultRequiredVersion;
  std::string message = std::string("This screensaver requires ") + kMovieRuntimeName +
                        " version " + std::to_string(required) + " or better. Download the " +
                        kMovieRuntimeName + " from " + kProjectAddress + ". ";
  // The detected version is printed raw, e.g. 393216 for 0x00060000, not as the major number that
  // CheckRequirements compares.
  if (flash_) message += "Version detected=" + std::to_string(flash_->Version()) + ". ";
  return message;
}

void cVistlePlayer_Flash::SetVariable(const std::string& name, const std::string& value) {
  flash_->SetVariable(name, value);
}

std::string cVistlePlayer_Flash::GetVariable(const std::string& name) {
  return flash_->GetVariable(name);
}

void cVistlePlayer_Flash::SetTracedVariable(const std::string& name, const std::string& value) {
  SetVariable(name, value);
  LogMessage(LOG_TRACE1, "SetVariable: %s=%s.", name, value);
}

void cVistlePlayer_Flash::EventHandler_OnFSCommand(const std::string& command,
                                                   const std::string& args) {
  LogMessage(LOG_TRACE1, "cVistlePlayer::EventHandler_OnFSCommand, command=%s, args=%s", command,
             args);
  OnFSCommand(command, args);
}

void cVistlePlayer_Flash::OnFSCommand(const std::string& command, const std::string& args) {
  LogMessage(LOG_TRACE1, "cVistlePlayer::OnFSCommand, command=%s, args=%s", command, args);
  // Only "quit", in any letter case, is acted on; it is dropped when there is no host window.
  // Every other command is only logged.
  if (IsCommand(command, "quit") && hostWindow_) hostWindow_->Post(platform::kNotifyQuit, 0);
}

void cVistlePlayer_Flash::OnEndTimer() {
  // The timer keeps running while the movie plays or is held. The first tick that finds it stopped
  // and not held disables the timer before notifying, so the finish is reported once.
  if (IsPlaying() || hold_) return;
  endTimer_->SetEnabled(false);
  NotifyFinished();
}

std::uint32_t cVistlePlayer_Flash::CurrentEdition() {
  // The edition is 0 when the index is not a cPakOps.
  auto* ops = dynamic_cast<cPakOps*>(&index_);
  return ops ? static_cast<std::uint32_t>(ops->GetOps().Edition()) : 0;
}
