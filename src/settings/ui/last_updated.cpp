// The text of the settings dialog's last-updated line.
#include "settings/ui/last_updated.h"

#include <cstdio>

#include "foundation/date_time.h"
#include "settings/ui/birthday_sign.h"

std::string LastUpdatedText(std::uint64_t lastSync) {
  // A value of zero means no sync has ever happened, so it is reported before any conversion.
  if (lastSync == 0) return "Last updated: never";
  const DateParts when = ToParts(lastSync);
  // A month outside 1..12 would index past kMonthNames. Such a time yields the empty string, and
  // ShowLastUpdated then keeps the label's old text.
  if (when.month < 1 || when.month > 12) return {};
  // Hour 0 becomes 12 am, 12 becomes 12 pm and 13 becomes 1 pm.
  const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
  char text[96];
  std::snprintf(text, sizeof text, "Last updated on %s %d, %d at %d:%02d %s",
                kMonthNames[when.month - 1], when.day, when.year, hour12, when.minute,
                when.hour < 12 ? "am" : "pm");
  return text;
}
