// The program log: levels, the small formatter and thread-safe appends.
#include "foundation/log.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "foundation/paths.h"

namespace {

// Only errors are on at start; the mask is atomic so the level check needs no lock.
std::atomic<std::uint32_t> enabled_mask{LOG_ERROR};
std::mutex log_lock;
std::string log_path;  // guarded by log_lock

const char* LevelTag(std::uint32_t level) {
  switch (level) {
    case LOG_ERROR:
      return ".ERROR.. ";
    case LOG_INFO:
      return ".INFO... ";
    case LOG_MEMORY:
      return ".MEMORY. ";
    case LOG_HANDLE:
      return ".HANDLE. ";
    case LOG_TRACE1:
      return ".TRACE1. ";
    case LOG_TRACE2:
      return ".TRACE2. ";
    default:
      return "........ ";
  }
}

// A 9-character tag, then local time as year-month-day_hour:minute:second.milliseconds and a
// blank; it fits the 64-byte buffer.
std::string LinePrefix(std::uint32_t level) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm parts{};
  localtime_r(&tv.tv_sec, &parts);
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%s%d-%02d-%02d_%02d:%02d:%02d.%03d ", LevelTag(level),
                parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, static_cast<int>(tv.tv_usec / 1000));
  return prefix;
}

// Output longer than 63 characters is cut by snprintf.
void AppendPrinted(std::string& out, const char* format, auto value) {
  char piece[64];
  std::snprintf(piece, sizeof piece, format, value);
  out += piece;
}

// The file is opened and closed for every line, so a new path or a deleted file takes effect at
// the next line; a file that cannot be opened drops the line.
void AppendLine(const std::string& path, const std::string& line) {
  if (FILE* f = std::fopen(path.c_str(), "a+")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

// Sets the path with log_lock held.
std::string SetLogFileLocked(const std::string& path, bool keep) {
  log_path = path;
  // keep == false deletes the old file, so the log starts afresh with the next append.
  if (!keep) unlink(path.c_str());
  return log_path;
}

}  // namespace

// Arguments are taken in order, one per recognised letter; an unknown letter takes none and a
// missing argument prints nothing, so "%d %q %s" with 5 and "x" gives "5  x".
std::string FormatLogText(const char* format, const std::vector<LogArg>& args) {
  std::string out;
  std::size_t next = 0;
  auto take = [&]() -> const LogArg* { return next < args.size() ? &args[next++] : nullptr; };
  for (const char* c = format ? format : ""; *c; ++c) {
    if (*c != '%') {
      out += *c;
      continue;
    }
    char letter = *++c;
    if (letter == '\0') break;  // a lone '%' ends the message
    if (letter == '%') {
      out += '%';
      continue;
    }
    if (std::string_view("dxXphsf").find(letter) == std::string_view::npos) continue;
    const LogArg* arg = take();
    if (!arg) continue;
    // The argument's kind is not checked: a text argument reads as integer 0, and a number under
    // %s prints nothing.
    auto bits32 = static_cast<std::uint32_t>(arg->integer());
    switch (letter) {
      case 'd':
        // Only the low 32 bits count, so 4294967295 prints as -1.
        AppendPrinted(out, "%d", static_cast<std::int32_t>(arg->integer()));
        break;
      case 'x':
        AppendPrinted(out, "0x%x", bits32);
        break;
      case 'X':
        AppendPrinted(out, "0x%X", bits32);
        break;
      case 'p':
      case 'h':
        // ':' and at least 8 hex digits of the full 64-bit value.
        AppendPrinted(out, ":%08" PRIX64, static_cast<std::uint64_t>(arg->integer()));
        break;
      case 's':
        out += arg->text();
        break;
      case 'f':
        AppendPrinted(out, "%f", arg->real());
        break;
    }
  }
  return out;
}

bool LogLevelEnabled(std::uint32_t level) {
  return (level & enabled_mask.load()) != 0;
}

void LogMessageArgs(std::uint32_t level, const char* format, const std::vector<LogArg>& args) {
  // Checked before formatting, so a disabled level costs no formatting or clock call.
  if (!LogLevelEnabled(level)) return;
  std::string line = LinePrefix(level) + FormatLogText(format, args) + "\n";
  std::lock_guard guard(log_lock);
  // The first line without a set path deletes any old default log.
  if (log_path.empty()) SetLogFileLocked(DefaultLogPath(), false);
  AppendLine(log_path, line);
}

void SetLogLevel(std::uint32_t levels, bool on) {
  if (on) {
    enabled_mask |= levels;
  } else {
    enabled_mask &= ~levels;
  }
}

std::string SetLogFile(const std::string& path, bool keep) {
  std::lock_guard guard(log_lock);
  return SetLogFileLocked(path, keep);
}

std::string UseDefaultLogFile(bool keep) {
  return SetLogFile(DefaultLogPath(), keep);
}

std::string DefaultLogPath() {
  return LogPathFor(ProgramPath());
}

// "/opt/app.d/saver.bin" gives "saver.log" in "/opt/app.d" when that folder is writable, else in
// the user state folder; a bare name gives a relative "saver.log".
std::string LogPathFor(const std::string& program) {
  std::string folder, name;
  SplitPath(program, &folder, &name);
  // Only the file name's extension is replaced: a '.' in a folder name is not an extension.
  std::size_t dot = name.rfind('.');
  std::string log_name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".log";
  if (folder.empty() || access(folder.c_str(), W_OK) == 0) return JoinPath(folder, log_name);
  return JoinPath(UserStateFolder(), log_name);
}

void LogToFile(std::uint32_t level, const std::string& path, const char* text) {
  // The level stays enabled after the call.
  SetLogLevel(level, true);
  std::string body = text ? text : "";
  // Names from a server or a pak reach this log: a line break in one must not forge a line.
  std::replace_if(body.begin(), body.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  std::string line = LinePrefix(level) + body + "\n";
  // One lock for the whole switch, so a line of another thread never lands in `path`.
  std::lock_guard guard(log_lock);
  AppendLine(path, line);
  // Afterwards the default log is used even if another path was set before; keep == true so it is
  // not deleted.
  SetLogFileLocked(DefaultLogPath(), true);
}
