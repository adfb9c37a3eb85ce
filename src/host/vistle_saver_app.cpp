// The program's content window: the run counters and play time, and the search panel.
#include "host/vistle_saver_app.h"

#include "engine/vistle_manager_app.h"
#include "host/saver_queries.h"
#include "host/search_url.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "platform/web_controls.h"
#include "players/vistle_player_horoscope.h"
#include "settings/vistle_settings_app.h"

// In full screen, each construction starts the play timer and counts one more run, and only that
// mode keeps the window on top. The run count is raised only when the manager exists as well,
// since the settings check sits inside the manager check.
TVistleSaver_App::TVistleSaver_App() {
  // HandleMouseInput answers with this flag, so it decides from the start whether the mouse
  // reaches the content.
  interactive = IsInteractionAllowed();
  if (runMode == RunMode::FullScreen) {
    if (cVistleManager_App* manager = GetVistleManagerApp()) {
      manager->StartPlayTimer();
      if (cVistleSettings_App* settings = GetVistleSettingsApp()) ++settings->runCount;
    }
    ApplyStayOnTop();
  }
}

TVistleSaver_App::~TVistleSaver_App() {
  // The browser lives inside the panels.
  SearchResults.reset();
}

// Play time is added only in full screen and only while closing is not yet set; the base class
// still decides whether the window closes.
bool TVistleSaver_App::FormCloseQuery() {
  if (!closing && runMode == RunMode::FullScreen) {
    if (cVistleManager_App* manager = GetVistleManagerApp()) manager->AddPlayTime();
  }
  return TVistleSaver::FormCloseQuery();
}

// Every code other than the search notification goes to the base handler unchanged.
void TVistleSaver_App::OnNotify(int code, std::intptr_t argument) {
  if (code != platform::kNotifySearch) {
    TVistleSaver::OnNotify(code, argument);
    return;
  }
  // The query is read from the player itself rather than through the posted address, which
  // would dangle had the player gone meanwhile.
  if (cVistlePlayer_Horoscope* player = HoroscopePlayer()) Search(player->SearchText());
}

// Channel 0's player, or null when there is no manager or when that player is not the horoscope
// movie; the dynamic_cast does that check.
cVistlePlayer_Horoscope* TVistleSaver_App::HoroscopePlayer() {
  cVistleManager* manager = Manager();
  return manager ? dynamic_cast<cVistlePlayer_Horoscope*>(manager->GetPlayer(0)) : nullptr;
}

// The panel sits at 40, 40 and is 720 wide and 475 high in the 800 x 600 design space, scaled with
// truncating division; a 1600 x 1200 screen gives 80, 80, 1440 and 950.
platform::Rect TVistleSaver_App::SearchPanelBounds(platform::Size screen) {
  return {screen.width * 40 / 800, screen.height * 40 / 600, screen.width * 720 / 800,
          screen.height * 475 / 600};
}

void TVistleSaver_App::CreateSearchPanel() {
  platform::Toolkit& toolkit = platform::GetToolkit();
  const platform::Rect bounds = SearchPanelBounds(toolkit.GetScreen().MonitorSize());
  SearchPanel = toolkit.CreatePanel(*window_, bounds);
  SearchPanel->SetBackground(platform::kBlack);
  // The top strip is kTopPanelHeight high, and the results panel below it takes the rest of the
  // panel's height.
  SearchTopPanel = toolkit.CreatePanel(*SearchPanel, {0, 0, bounds.width, kTopPanelHeight});
  SearchCloseButton = toolkit.CreateButton(*SearchTopPanel, {8, 1, 499, 18});
  SearchCloseButton->SetCaption(">>> close <<<");
  SearchCloseButton->SetClickHandler([this] { SearchCloseButtonClick(); });
  SearchResultsPanel = toolkit.CreatePanel(
      *SearchPanel, {0, kTopPanelHeight, bounds.width, bounds.height - kTopPanelHeight});
  SearchResults = platform::GetWebControls().CreateBrowserControl(*SearchResultsPanel);
  SearchResults->SetBeforeNavigateHandler(
      [this](const std::string& url, bool& cancel) { SearchResultsBeforeNavigate2(url, cancel); });
}

// With no horoscope player nothing happens. Otherwise the movie is held and stopped while the
// panel is up, and SearchCloseButtonClick reverses this.
void TVistleSaver_App::Search(const std::string& query) {
  cVistlePlayer_Horoscope* player = HoroscopePlayer();
  if (!player) return;
  player->SetHold(true);
  player->Stop();
  const std::string url = BuildSearchUrl(query);
  if (!SearchPanel) CreateSearchPanel();
  // The bounds are recomputed on every search, so the panel and its children follow any change in
  // monitor size since the panel was made.
  const platform::Rect bounds =
      SearchPanelBounds(platform::GetToolkit().GetScreen().MonitorSize());
  SearchPanel->SetBounds(bounds);
  SearchTopPanel->SetBounds({0, 0, bounds.width, kTopPanelHeight});
  SearchResultsPanel->SetBounds(
      {0, kTopPanelHeight, bounds.width, bounds.height - kTopPanelHeight});
  SearchPanel->SetVisible(true);
  SearchResults->SetFocus();
  SearchCloseButton->SetBounds({1, 1, SearchTopPanel->Bounds().width - 2, 18});
  // Cleared so that the search page itself passes SearchResultsBeforeNavigate2; every later
  // navigation is diverted.
  resultsShown = false;
  SearchResults->Navigate(url);
}

std::string TVistleSaver_App::BuildSearchUrl(const std::string& query) {
  cVistleManager_App* manager = GetVistleManagerApp();
  cVistleSettings_App* settings = GetVistleSettingsApp();
  // A missing manager or missing settings give empty strings to the URL builder instead of failing
  // the search.
  return ::BuildSearchUrl(manager ? manager->GetSearchEngineAddress() : std::string(),
                          manager ? manager->GetSearchEngineName() : std::string(),
                          settings ? settings->version : std::string(), query);
}

void TVistleSaver_App::SearchResultsBeforeNavigate2(const std::string& url, bool& cancel) {
  if (!resultsShown) {
    resultsShown = true;
    return;
  }
  // Every navigation after the first is cancelled. Only addresses that IsWebAddress accepts are
  // passed on; any other is dropped.
  cancel = true;
  // The user's own browser shows a followed link; the results stay in the panel.
  if (IsWebAddress(url)) platform::GetShell().OpenAddress(url);
}

// The panel is hidden but kept for the next search. The movie plays first and is then released
// from hold, the reverse of the order Search used.
void TVistleSaver_App::SearchCloseButtonClick() {
  if (SearchPanel) SearchPanel->SetVisible(false);
  if (cVistlePlayer_Horoscope* player = HoroscopePlayer()) {
    player->Play();
    player->SetHold(false);
  }
}
