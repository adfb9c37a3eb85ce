// The birthday-to-sign table and the month lengths of the settings dialog's day list.
#include "settings/ui/birthday_sign.h"

const std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

const std::array<const char*, 12> kSignNames = {
    "Aries", "Taurus",      "Gemini",    "Cancer",   "Leo",    "Virgo",
    "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

namespace {

constexpr int kCapricorn = 9;

// Each sign from its first day, as month * 100 + day, in calendar order.
struct SignStart {
  int code;
  int sign;
};
constexpr SignStart kSignStarts[] = {
    {120, 10}, {219, 11}, {321, 0}, {420, 1}, {521, 2},  {621, 3},
    {723, 4},  {823, 5},  {923, 6}, {1023, 7}, {1122, 8}, {1222, kCapricorn}};

}  // namespace

int SignOfBirthday(int monthIndex, int dayIndex) {
  const int code = (monthIndex + 1) * 100 + (dayIndex + 1);
  int sign = kCapricorn;  // before 20 January
  for (const SignStart& start : kSignStarts) {
    if (code >= start.code) sign = start.sign;
  }
  return sign;
}

int DaysInMonth(int monthIndex) {
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return monthIndex >= 0 && monthIndex < 12 ? kDays[monthIndex] : 31;
}
