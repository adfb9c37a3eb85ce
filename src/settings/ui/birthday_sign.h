#pragma once
#include <array>
#include <cstdint>
#include <string>

// The months and signs as the settings dialog lists them.
extern const std::array<const char*, 12> kMonthNames;
extern const std::array<const char*, 12> kSignNames;

// The sign of a birthday, by month index 0..11 and day index 0..30; -1 for either counts as
// not chosen (and lands on Capricorn, like every day outside the table).
int SignOfBirthday(int monthIndex, int dayIndex);
// How many days the month's list holds; February always 29 (a birthday may be a leap day).
int DaysInMonth(int monthIndex);
