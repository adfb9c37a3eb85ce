#pragma once
#include <cstdint>

#include "foundation/date_time.h"

// Sets the time Now() answers for as long as it lives; tests move it on by hand. The system
// clock is back when it goes.
class FakeClock {
 public:
  // Noon of 16 December 2026, local time: any fixed moment well inside every record's showing
  // period would do.
  explicit FakeClock(std::uint64_t now = FromParts(2026, 12, 16, 12, 0, 0, 0)) : now_(now) {
    SetClock([this] { return now_; });
  }
  ~FakeClock() { SetClock({}); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  std::uint64_t Value() const { return now_; }
  void Set(std::uint64_t now) { now_ = now; }
  void Advance(std::uint64_t ticks) { now_ += ticks; }

 private:
  std::uint64_t now_;
};
