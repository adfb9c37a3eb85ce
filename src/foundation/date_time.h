#pragma once
#include <cstdint>
#include <functional>

// Local wall-clock time in FILETIME units: 100-nanosecond ticks since 1 January 1601.
constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  bool operator==(const DateParts&) const = default;
};

class cDateTime {
 public:
  cDateTime() = default;
  explicit cDateTime(std::uint64_t value) : value_(value) {}
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0;
};

// The current local time, from the clock set by SetClock or else the system's.
cDateTime Now();
// A source of the current time in FILETIME units.
using Clock = std::function<std::uint64_t()>;
// Makes Now() read `clock`, so tests can set the time; an empty clock gives back the system's
// local time. Change it only while no other thread reads the time.
void SetClock(Clock clock);
// 0 when the parts do not name a real date and time.
std::uint64_t FromParts(int year, int month, int day, int hour, int minute, int second,
                        int millisecond);
// All zero when the value cannot be converted.
DateParts ToParts(std::uint64_t value);
