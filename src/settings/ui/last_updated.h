#pragma once
#include <cstdint>
#include <string>

// The settings dialog's line about the last content update, from the last sync time (local
// time in FILETIME units; 0 for never): "Last updated: never" or, for example,
// "Last updated on March 5, 2004 at 7:05 pm". Empty when the time cannot be converted.
std::string LastUpdatedText(std::uint64_t lastSync);
