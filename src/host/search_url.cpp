// The web-search request built from the search settings.
#include "host/search_url.h"

#include <strings.h>

#include "engine/stats_text.h"
#include "foundation/log.h"

// Parameters follow '?', or '&' when the base already holds a query. Only the query goes through
// EncodeStatValue; engine and version are appended as given.
std::string BuildSearchUrl(const std::string& base, const std::string& engine,
                           const std::string& version, const std::string& query) {
  if (base.empty()) {
    LogMessage(LOG_ERROR, "Search Engine not specified.");
    return {};
  }
  const char* separator = base.find('?') != std::string::npos ? "&" : "?";
  return base + separator + "engine=" + engine + "&screensaver=horoscopes" + "&version=" +
         version + "&query=" + EncodeStatValue(query);
}

bool IsWebAddress(const std::string& address) {
  return ::strncasecmp(address.c_str(), "http://", 7) == 0 ||
         ::strncasecmp(address.c_str(), "https://", 8) == 0;
}
