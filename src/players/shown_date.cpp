// The horoscope's dates: today, a day before or after, and the date as the title shows it.
#include "players/shown_date.h"

#include <locale.h>
#include <time.h>

DateParts LocalToday() {
  // Only year, month and day are copied, so the time fields of the result stay 0.
  DateParts now = ToParts(Now().Value());
  return {now.year, now.month, now.day};
}

DateParts AddDays(const DateParts& date, int days) {
  // Works in ticks from midnight of `date`, so ToParts carries into the next month or year. For
  // example, January 31 with days = 1 gives February 1.
  const std::uint64_t start = FromParts(date.year, date.month, date.day, 0, 0, 0, 0);
  // The shift is signed, so a negative `days` moves the date backwards.
  const std::int64_t shift = static_cast<std::int64_t>(days) * static_cast<std::int64_t>(kTicksPerDay);
  return ToParts(static_cast<std::uint64_t>(static_cast<std::int64_t>(start) + shift));
}

std::string FormatWeekdayMonthDay(const DateParts& date) {
  struct tm parts {};
  parts.tm_year = date.year - 1900;
  parts.tm_mon = date.month - 1;
  parts.tm_mday = date.day;
  parts.tm_hour = 12;
  time_t seconds = timegm(&parts);  // fills in the weekday
  gmtime_r(&seconds, &parts);
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  // Whichever locale was obtained is freed after use. If even the C locale cannot be created, the
  // returned text stays empty.
  locale_t used = user ? user : newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  char text[256] = "";
  if (used) {
    strftime_l(text, sizeof text, "%A, %B %-d", &parts, used);
    freelocale(used);
  }
  return text;
}
