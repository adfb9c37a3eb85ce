#pragma once
#include <memory>
#include <string>

#include "host/vistle_saver.h"
#include "platform/browser_control.h"
#include "platform/button.h"
#include "platform/panel.h"

class cVistlePlayer_Horoscope;

// The program's content window: the content window plus the search panel, which shows the
// results of the horoscope movie's web search over the running show and hands every link the
// user follows to the desktop's browser.
class TVistleSaver_App : public TVistleSaver {
 public:
  static constexpr int kTopPanelHeight = 20;

  TVistleSaver_App();
  ~TVistleSaver_App() override;

  bool FormCloseQuery() override;
  void OnNotify(int code, std::intptr_t argument) override;

  // Holds the horoscope movie of channel 0 and shows the results of `query` in the panel.
  void Search(const std::string& query);
  std::string BuildSearchUrl(const std::string& query);
  void SearchResultsBeforeNavigate2(const std::string& url, bool& cancel);
  void SearchCloseButtonClick();
  // The panel's bounds on a screen of that size.
  static platform::Rect SearchPanelBounds(platform::Size screen);

  bool resultsShown = false;
  std::unique_ptr<platform::Panel> SearchPanel;
  std::unique_ptr<platform::Panel> SearchTopPanel;
  std::unique_ptr<platform::Button> SearchCloseButton;
  std::unique_ptr<platform::Panel> SearchResultsPanel;  // the browser fills it
  std::unique_ptr<platform::BrowserControl> SearchResults;

 private:
  // Made at the first search, so it lies above the channels made before it.
  void CreateSearchPanel();
  static cVistlePlayer_Horoscope* HoroscopePlayer();
};
