// The horoscope player: readings, the shown day, the user's sign and searches from the movie.
#include "players/vistle_player_horoscope.h"

#include <charconv>
#include <stdexcept>

#include "engine/horoscope_data.h"
#include "foundation/log.h"
#include "players/shown_date.h"

namespace {

// Throws rather than returning null, so construction fails before the settings_ reference could be
// bound.
cVistleSettings_App& AppSettings() {
  cVistleSettings_App* settings = GetVistleSettingsApp();
  if (!settings) throw std::runtime_error("Settings are not loaded.");
  return *settings;
}

// The movie's text as a whole decimal number (leading blanks and a sign allowed); 0 for
// anything else.
std::int32_t NumberOrZero(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last && *first == ' ') ++first;
  // A leading plus is skipped because from_chars accepts only a minus. The check on the next
  // character keeps "+-5" rejected, while " +12" gives 12.
  if (last - first > 1 && first[0] == '+' && first[1] != '-') ++first;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // Trailing characters or an out-of-range number give 0: "12a" and "99999999999" both yield 0.
  return error == std::errc() && end == last ? value : 0;
}

// A negative setting is printed as its unsigned 32-bit value, e.g. -1 as 4294967295.
std::string Unsigned(std::int32_t value) {
  return std::to_string(static_cast<std::uint32_t>(value));
}

}  // namespace

cVistlePlayer_Horoscope::cVistlePlayer_Horoscope(std::int32_t channel, cVistleIndex& index,
                                                 std::int32_t finishCode,
                                                 platform::NotifyTarget* hostWindow,
                                                 platform::Control* parentControl)
    : cVistlePlayer_Flash(channel, index, finishCode, hostWindow, parentControl),
      settings_(AppSettings()) {}

void cVistlePlayer_Horoscope::SetModuleVariables(cVistleContent& content) {
  cVistlePlayer_Flash::SetModuleVariables(content);
  // Load calls this for the base module first and then for the main module, so the extra variables
  // and the reading follow the main module's own variables.
  if (&content != mainContent_.get()) return;  // the base module's turn
  SetTracedVariable("vs_BirthMonth", Unsigned(settings_.birthMonth));
  SetTracedVariable("vs_BirthDay", Unsigned(settings_.birthDay));
  SetTracedVariable("vs_Sign", Unsigned(settings_.sign));
  SetTracedVariable("vs_NeedSign", std::to_string(settings_.needSign));
  SetTracedVariable("vs_Orlend", "1");
  ShowReading(*mainContent_);
}

void cVistlePlayer_Horoscope::ShowReading(cVistleContent&) {
  // An offset of -1 on March 1 of a non-leap year shows February 28.
  const DateParts shown = AddDays(LocalToday(), dayOffset_);
  SetTracedVariable("vs_Reading", ReadReading(shown.month, shown.day, settings_.sign));
  // The title starts with whatever vs_Text holds in the movie at this moment.
  SetTracedVariable("vs_Title",
                    GetVariable("vs_Text") + " Reading for " + FormatWeekdayMonthDay(shown));
}

std::string cVistlePlayer_Horoscope::ReadReading(int month, int day, int sign) {
  // Without main content, an empty path is passed on, and the error text comes back instead of a
  // reading.
  const std::string path = mainContent_ ? mainContent_->FirstFilePath() : std::string();
  return HoroscopeReadingOrError(path, month, day, sign, GetVariable("vs_Text"));
}

void cVistlePlayer_Horoscope::SetDayOffset(std::int32_t offset) {
  dayOffset_ = offset;
  if (mainContent_) ShowReading(*mainContent_);
  Rewind();
  Play();
}

void cVistlePlayer_Horoscope::OnFSCommand(const std::string& command, const std::string& args) {
  LogMessage(LOG_TRACE1, "cVistlePlayer_Horoscope::OnFSCommand, command=%s, args=%s", command,
             args);
  if (IsCommand(command, "search")) {
    if (!hostWindow_) return;
    searchText_ = args;
    // The posted value is the address of this member's characters, so the text stays valid after
    // this call returns, until the next search overwrites it.
    hostWindow_->Post(platform::kNotifySearch, reinterpret_cast<std::intptr_t>(searchText_.c_str()));
  } else if (IsCommand(command, "today")) {
    // Each day command reloads and restarts the movie only when the offset actually changes.
    if (dayOffset_ != 0) SetDayOffset(0);
  } else if (IsCommand(command, "yesterday")) {
    if (dayOffset_ != -1) SetDayOffset(-1);
  } else if (IsCommand(command, "tomorrow")) {
    if (dayOffset_ != 1) SetDayOffset(1);
  } else if (IsCommand(command, "changesign")) {
    ChangeSign();
  } else {
    cVistlePlayer_Flash::OnFSCommand(command, args);
  }
}

void cVistlePlayer_Horoscope::ChangeSign() {
  // Values from the movie that are not whole numbers are stored as 0.
  settings_.birthMonth = NumberOrZero(GetVariable("vs_BirthMonth"));
  settings_.birthDay = NumberOrZero(GetVariable("vs_BirthDay"));
  settings_.sign = NumberOrZero(GetVariable("vs_Sign"));
  // The settings' own needSign stays as loaded; it is derived from the stored values.
  SetTracedVariable("vs_NeedSign", "0");
  settings_.Save();
  // Reapplying the current offset refreshes the reading for the new sign and restarts the movie.
  SetDayOffset(dayOffset_);
}
