// The birthday-to-sign table, the month lengths and the last-updated line.
#include "settings/ui/birthday_sign.h"

#include <gtest/gtest.h>

#include "foundation/date_time.h"
#include "settings/ui/last_updated.h"

namespace {

// SignOfBirthday takes a zero-based month and day and returns an index into kSignNames. The cases
// are the first and last day of each sign, including both ends of Capricorn, which wraps over the
// year end.
TEST(BirthdaySignTest, EveryBoundaryOfTheTableSelectsTheRightSign) {
  struct Case {
    int month, day;  // as the user reads them: 1..12, 1..31
    const char* sign;
  };
  const Case cases[] = {
      {1, 1, "Capricorn"},    {1, 19, "Capricorn"},  {1, 20, "Aquarius"},
      {2, 18, "Aquarius"},    {2, 19, "Pisces"},     {3, 20, "Pisces"},
      {3, 21, "Aries"},       {4, 19, "Aries"},      {4, 20, "Taurus"},
      {5, 20, "Taurus"},      {5, 21, "Gemini"},     {6, 20, "Gemini"},
      {6, 21, "Cancer"},      {7, 22, "Cancer"},     {7, 23, "Leo"},
      {8, 22, "Leo"},         {8, 23, "Virgo"},      {9, 22, "Virgo"},
      {9, 23, "Libra"},       {10, 22, "Libra"},     {10, 23, "Scorpio"},
      {11, 21, "Scorpio"},    {11, 22, "Sagittarius"}, {12, 21, "Sagittarius"},
      {12, 22, "Capricorn"},  {12, 31, "Capricorn"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(kSignNames[SignOfBirthday(c.month - 1, c.day - 1)], c.sign)
        << c.month << "/" << c.day;
  }
  // A box without a selection counts as index -1.
  EXPECT_STREQ(kSignNames[SignOfBirthday(-1, -1)], "Capricorn");
  // With no day selected, February still falls before its boundary at day index 18, so the sign
  // that starts in January comes out.
  EXPECT_STREQ(kSignNames[SignOfBirthday(1, -1)], "Aquarius");  // code 200
}

// DaysInMonth takes a zero-based month and no year, so February always has 29 days.
TEST(BirthdaySignTest, MonthsHaveTheirDaysAndFebruaryAlwaysTwentyNine) {
  const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 0; month < 12; ++month) EXPECT_EQ(DaysInMonth(month), days[month]) << month;
}

// A time of 0 reads "never". Otherwise the hour uses a 12-hour clock where hour 0 is 12 am and
// hour 12 is 12 pm, minutes keep two digits and seconds are dropped, as the 59-second case shows.
TEST(LastUpdatedTest, NeverMorningEveningNoonAndMidnight) {
  struct Case {
    std::uint64_t when;
    const char* text;
  };
  const Case cases[] = {
      {0, "Last updated: never"},
      {FromParts(2004, 3, 5, 7, 5, 0, 0), "Last updated on March 5, 2004 at 7:05 am"},
      {FromParts(2004, 3, 5, 19, 5, 59, 0), "Last updated on March 5, 2004 at 7:05 pm"},
      {FromParts(2026, 12, 16, 12, 0, 0, 0), "Last updated on December 16, 2026 at 12:00 pm"},
      {FromParts(2026, 1, 31, 0, 30, 0, 0), "Last updated on January 31, 2026 at 12:30 am"},
  };
  for (const Case& c : cases) EXPECT_EQ(LastUpdatedText(c.when), c.text);
}

}  // namespace
