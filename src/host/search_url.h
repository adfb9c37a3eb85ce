#pragma once
#include <string>

// The search request: the engine's address, "?" (or "&" when the address already has a query),
// then engine, screensaver, version and the escaped query. Empty, with a logged error, when the
// engine has no address.
std::string BuildSearchUrl(const std::string& base, const std::string& engine,
                           const std::string& version, const std::string& query);

// Whether the address is a web address (http or https, any letter case).
bool IsWebAddress(const std::string& address);
