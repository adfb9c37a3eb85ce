#pragma once
#include <string>

// A statistics value as the server expects it in the query text: blank, '+', '=', '&' and '%'
// become %20, %2B, %3D, %26 and %25; everything else stays.
std::string EncodeStatValue(const std::string& value);
// Appends key=encoded value, after a "&" when the text already holds pairs.
void AppendStat(std::string& text, const std::string& key, const std::string& value);
