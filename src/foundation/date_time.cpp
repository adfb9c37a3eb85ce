// Local wall-clock time in FILETIME units, its source, and conversion to and from calendar parts.
#include "foundation/date_time.h"

#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <utility>

namespace {

// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 134774;
// FILETIME values beyond year 30827 are not convertible.
constexpr std::uint64_t kMaxValue = 0x7FFFFFFFFFFFFFFFull;

// The clock is created on first use and starts empty, so Now() reads the system time until
// SetClock is called.
Clock& TheClock() {
  static Clock clock;
  return clock;
}

std::uint64_t SystemLocalTime() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm parts{};
  localtime_r(&tv.tv_sec, &parts);
  // tm_year counts from 1900 and tm_mon from 0; the milliseconds come from the microseconds of
  // gettimeofday.
  return FromParts(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min, parts.tm_sec, static_cast<int>(tv.tv_usec / 1000));
}

}  // namespace

cDateTime Now() {
  const Clock& clock = TheClock();
  // An empty std::function tests false.
  return cDateTime(clock ? clock() : SystemLocalTime());
}

void SetClock(Clock clock) {
  TheClock() = std::move(clock);
}

std::uint64_t FromParts(int year, int month, int day, int hour, int minute, int second,
                        int millisecond) {
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  // date.ok() rejects days the month lacks, such as 31 April or 29 February 2023.
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || !date.ok() || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    return 0;
  }
  // sys_days counts from 1970-01-01; adding kEpochDays moves the count to 1601-01-01.
  std::int64_t days = sys_days(date).time_since_epoch().count() + kEpochDays;
  std::int64_t ms =
      ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  // One millisecond is 10,000 ticks. Example: 1970-01-01 00:00:00.000 gives 134774 ×
  // 864,000,000,000 = 116,444,736,000,000,000.
  return static_cast<std::uint64_t>(days) * kTicksPerDay + static_cast<std::uint64_t>(ms) * 10'000;
}

DateParts ToParts(std::uint64_t value) {
  using namespace std::chrono;
  // Larger values give all-zero parts.
  if (value > kMaxValue) return {};
  auto days = static_cast<std::int64_t>(value / kTicksPerDay);
  std::uint64_t ms = (value % kTicksPerDay) / 10'000;
  // The reverse shift of FromParts: days since 1601 become days since 1970.
  year_month_day date{sys_days(std::chrono::days(days - kEpochDays))};
  DateParts parts;
  parts.year = static_cast<int>(date.year());
  parts.month = static_cast<int>(static_cast<unsigned>(date.month()));
  parts.day = static_cast<int>(static_cast<unsigned>(date.day()));
  // ms is below 86,400,000, so the hour stays within 0 to 23. Example: kTicksPerDay +
  // 36,000,000,000 ticks gives 1601-01-02, 01:00:00.000.
  parts.hour = static_cast<int>(ms / 3'600'000);
  parts.minute = static_cast<int>(ms / 60'000 % 60);
  parts.second = static_cast<int>(ms / 1000 % 60);
  parts.millisecond = static_cast<int>(ms % 1000);
  return parts;
}
