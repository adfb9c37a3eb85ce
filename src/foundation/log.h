#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum : std::uint32_t {
  LOG_ERROR = 1,
  LOG_INFO = 2,
  LOG_MEMORY = 4,
  LOG_HANDLE = 8,
  LOG_TRACE1 = 16,
  LOG_TRACE2 = 32,
};

// One argument of the log's own small formatter; built implicitly from the caller's values,
// so a mismatched argument can never read the wrong type.
class LogArg {
 public:
  enum class Kind { Integer, Real, Text };
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T> LogArg(T v)
      : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(v)) {}
  LogArg(double v) : kind_(Kind::Real), real_(v) {}
  LogArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  LogArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  LogArg(const void* v)
      : kind_(Kind::Integer),
        integer_(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(v))) {}

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return integer_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t integer_ = 0;
  double real_ = 0;
  std::string_view text_;
};

// Expands `format` with the log's formatter: %d %x %X %p %h %s %f %%; other letters print nothing.
std::string FormatLogText(const char* format, const std::vector<LogArg>& args);

void LogMessageArgs(std::uint32_t level, const char* format, const std::vector<LogArg>& args);

// Writes one line to the current log when `level` is enabled. Safe from any thread.
template <typename... A>
void LogMessage(std::uint32_t level, const char* format, const A&... args) {
  LogMessageArgs(level, format, std::vector<LogArg>{LogArg(args)...});
}

bool LogLevelEnabled(std::uint32_t level);
void SetLogLevel(std::uint32_t levels, bool on);
// Makes `path` the log; keep == false deletes the file at once. Returns the stored path.
std::string SetLogFile(const std::string& path, bool keep);
std::string UseDefaultLogFile(bool keep);
// The program's log: beside the program, or in the user's state folder when that is read-only.
std::string DefaultLogPath();
// The log path for a program file: its name with the extension replaced by ".log".
std::string LogPathFor(const std::string& program);
// Writes one message to another log file as one line (line breaks in it become blanks), then
// returns to the default log.
void LogToFile(std::uint32_t level, const std::string& path, const char* text);
