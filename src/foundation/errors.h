#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class Window;
}

// One code space: codes with bit 27 set are the system's own, the rest are errno values.
constexpr std::uint32_t kOwnErrorBit = 0x08000000;

enum : std::uint32_t {
  ERR_CREATE = 0x08000001,
  ERR_OPEN = 0x08000002,
  ERR_READ = 0x08000003,
  ERR_WRITE = 0x08000004,
  ERR_SEEK = 0x08000005,
  ERR_DELETED = 0x08000006,
  ERR_BUFFER_TOO_SMALL = 0x08000007,
  ERR_EOF = 0x08000008,
  ERR_EXISTS = 0x08000009,
  ERR_BAD_FORMAT = 0x0800000A,
  ERR_CORRUPT = 0x0800000B,
  ERR_NO_MEMORY = 0x0800000E,
  ERR_GDI = 0x0800000F,
  ERR_LOAD = 0x08000010,
  ERR_SAVE = 0x08000011,
  ERR_CREATE_WINDOW = 0x08000012,
  ERR_DRIVER_INIT = 0x08000013,
  ERR_NOT_FOUND = 0x08000014,
  ERR_BACKUP = 0x08000015,
  ERR_CANCELLED = 0x08000016,
  ERR_BAD_KEYWORD = 0x08000017,
  ERR_SYNTAX = 0x08000018,
  ERR_EOL = 0x08000019,
  ERR_BAD_FUNCTION = 0x0800001A,
  ERR_UNSUPPORTED = 0x0800001B,
  ERR_NO_SYSTEM_INFO = 0x0800001C,
  ERR_BAD_VERSION = 0x0800001D,
};

// errno of the calling thread, or ERR_NO_SYSTEM_INFO when it is 0.
std::uint32_t LastErrorCode();
std::string ErrorText(std::uint32_t code);
// Copies at most size - 1 characters and always terminates (when size > 0).
char* ErrorTextToBuffer(std::uint32_t code, char* buffer, std::size_t size);
std::string LastErrorText();
// A modal box captioned "Error" with the warning icon; returns the box's result.
int ShowErrorBox(platform::Window* owner, const std::string& text);
// Shows "before text after", each part joined by one blank when present.
int ReportErrorCode(platform::Window* owner, std::uint32_t code, const char* before,
                    const char* after);
// The text ReportErrorCode shows, for callers that log it too.
std::string JoinErrorText(std::uint32_t code, const char* before, const char* after);
