// Reads the readable horoscope sources: one "MONTH/DAY SIGN TEXT" line per reading.
#include "paktool/horoscope_sources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace paktool {

namespace {

// Sign names in the order whose position SignNumber returns, so "Aries" is 0 and "Pisces" is 11;
// ReadLine uses the same index to put the name back into its duplicate message.
const std::array<const char*, 12> kSigns = {"Aries",       "Taurus",    "Gemini",   "Cancer",
                                            "Leo",         "Virgo",     "Libra",    "Scorpio",
                                            "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
// Month names indexed by month - 1; they are used only to word the "has no day" error.
const std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
// February has its 29th: the reading serves leap years.
const std::array<int, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Lowers both sides before comparing, so "aries", "ARIES" and "Aries" all give 0. A name that
// matches no sign throws, and Read adds the file and line to the message.
int SignNumber(const std::string& name) {
  for (std::size_t i = 0; i < kSigns.size(); ++i)
    if (Lower(kSigns[i]) == Lower(name)) return static_cast<int>(i);
  throw std::runtime_error("unknown sign '" + name + "'");
}

// Strips spaces, tabs and carriage returns from both ends, so a line ending in CRLF reads like one
// ending in LF. This matters because the file is opened in binary mode.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  // A line of only whitespace returns "" here, which keeps the substr arithmetic below away from
  // npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Numbers the lines from 1 and rewraps any exception from ReadLine so its message starts with
// "PATH:LINE: ". The first bad line stops the read, and readings from earlier lines stay set.
void HoroscopeSourceReader::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // This string is also what ReadLine stores in origins_, so a later duplicate can point back at
    // this line.
    const std::string where = path + ":" + std::to_string(number);
    try {
      ReadLine(where, Trimmed(line));
    } catch (const std::exception& e) {
      throw std::runtime_error(where + ": " + e.what());
    }
  }
  // getline stops both at end of file and on a read error. Only bad() tells these apart, so an
  // ordinary end of file passes.
  if (in.bad()) throw std::runtime_error("cannot read " + path);
}

// Every check runs before readings_.Set, so a line that throws leaves readings_, origins_ and
// count_ unchanged.
void HoroscopeSourceReader::ReadLine(const std::string& where, const std::string& line) {
  // A comment is recognised only at the start of the trimmed line. For example, "3/21 Aries # x"
  // keeps "# x" as its reading text.
  if (line.empty() || line[0] == '#') return;
  // Captures a one- or two-digit month, a one- or two-digit day, a letters-only sign, and optional
  // text after whitespace. Being static, the regex is compiled once. Example: "3/21 Aries A calm
  // day." gives 3, 21, "Aries" and "A calm day.".
  static const std::regex shape(R"(^(\d{1,2})/(\d{1,2})[ \t]+([A-Za-z]+)(?:[ \t]+(.*))?$)");
  std::smatch parts;
  if (!std::regex_match(line, parts, shape))
    throw std::runtime_error("expected MONTH/DAY SIGN TEXT");
  // stoi cannot overflow here because the regex allows at most two digits (0..99); zero and
  // out-of-range values are rejected below.
  const int month = std::stoi(parts[1]);
  const int day = std::stoi(parts[2]);
  const int sign = SignNumber(parts[3]);
  if (month < 1 || month > 12) throw std::runtime_error("no month " + parts[1].str());
  // The month is checked first so that month - 1 is a valid index. With kDaysInMonth, "2/29"
  // passes and "4/31" fails as "April has no day 31".
  if (day < 1 || day > kDaysInMonth[month - 1])
    throw std::runtime_error(std::string(kMonths[month - 1]) + " has no day " + parts[2].str());
  const std::string text = Trimmed(parts[4]);
  // An unmatched optional group gives an empty string, so "3/21 Aries" fails here rather than at
  // the regex.
  if (text.empty()) throw std::runtime_error("no reading text");
  const std::uint32_t slot = HoroscopeSlot(month, day, sign);
  // An empty origin means no reading has been given for that slot yet. origins_ outlives each Read
  // call, so a duplicate is caught even when the first copy came from another file.
  if (!origins_[slot].empty())
    throw std::runtime_error("the reading for " + parts[1].str() + "/" + parts[2].str() + " " +
                             kSigns[sign] + " is already given at " + origins_[slot]);
  readings_.Set(month, day, sign, text);
  origins_[slot] = where;
  // Counts the readings stored by this reader across every file it has read.
  ++count_;
}

}  // namespace paktool
