#pragma once
#include <cstdint>
#include <string>

#include "players/vistle_player_flash.h"
#include "settings/vistle_settings_app.h"

// The horoscope movie: the reading for the shown day and the user's sign from the module's data
// file, the day moved on the movie's request, the birthday and sign the user picks in the movie,
// and the movie's searches handed to the window.
class cVistlePlayer_Horoscope : public cVistlePlayer_Flash {
 public:
  // Needs the product's settings; throws when there are none.
  cVistlePlayer_Horoscope(std::int32_t channel, cVistleIndex& index, std::int32_t finishCode,
                          platform::NotifyTarget* hostWindow, platform::Control* parentControl);

  std::int32_t GetType() override { return 100; }
  void SetModuleVariables(cVistleContent& content) override;
  void OnFSCommand(const std::string& command, const std::string& args) override;

  // Looks up the reading for the shown date and hands it and the title to the movie.
  void ShowReading(cVistleContent& content);
  // The reading, or the error text the movie shows instead; never throws.
  std::string ReadReading(int month, int day, int sign);
  // Shows the reading of today + offset days and starts the movie again.
  void SetDayOffset(std::int32_t offset);
  // The text of the last "search"; the search notification carries its address.
  const std::string& SearchText() const { return searchText_; }

 private:
  void ChangeSign();

  cVistleSettings_App& settings_;
  std::string searchText_;
  std::int32_t dayOffset_ = 0;  // the shown date minus today: -1, 0 or +1
};
