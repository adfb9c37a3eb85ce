#pragma once
#include <string>

#include "foundation/date_time.h"

// Today's local date (year, month 1-12, day 1-31; the time parts are 0).
DateParts LocalToday();
// The date `days` days after `date` (before it when negative), across months and years.
DateParts AddDays(const DateParts& date, int days);
// "Monday, March 3": full weekday name, full month name and the day without a leading zero, in
// the user's locale for dates (LC_TIME; the C locale when that cannot be loaded).
std::string FormatWeekdayMonthDay(const DateParts& date);
