// Statistics values and records written as the query text the server expects.
#include "engine/stats_text.h"

// For example, "A B+C" becomes "A%20B%2BC". Escaping '%' keeps an existing "%20" in a value from
// being read back as a blank.
std::string EncodeStatValue(const std::string& value) {
  std::string encoded;
  encoded.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case ' ':
        encoded += "%20";
        break;
      case '+':
        encoded += "%2B";
        break;
      case '=':
        encoded += "%3D";
        break;
      case '&':
        encoded += "%26";
        break;
      case '%':
        encoded += "%25";
        break;
      default:
        encoded += c;
    }
  }
  return encoded;
}

void AppendStat(std::string& text, const std::string& key, const std::string& value) {
  // For example, "S1=2" followed by key S2 and value 2 gives "S1=2&S2=2".
  if (!text.empty()) text += '&';
  text += key;
  text += '=';
  text += EncodeStatValue(value);
}
