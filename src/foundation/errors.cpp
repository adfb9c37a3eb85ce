// Error codes' texts and the error boxes that show them.
#include "foundation/errors.h"

#include <cerrno>
#include <cstring>

#include "platform/message_box.h"

namespace {

struct MessageEntry {
  std::uint32_t code;
  const char* text;
};

// The zero-code entry ends the table; OwnText scans it in order up to that entry.
constexpr MessageEntry kMessages[] = {
    {ERR_CREATE, "Attempt to create the file failed."},
    {ERR_OPEN, "Attempt to open the file failed."},
    {ERR_READ, "Attempt to read from the file failed."},
    {ERR_WRITE, "Attempt to write to the file failed."},
    {ERR_SEEK, "Attempt to position within the file failed."},
    {ERR_DELETED, "The record is deleted."},
    {ERR_BUFFER_TOO_SMALL, "The buffer size is too small."},
    {ERR_EOF, "End of file."},
    {ERR_EXISTS, "The file already exists."},
    {ERR_BAD_FORMAT, "The file format is invalid or unrecognized."},
    {ERR_CORRUPT, "The file is missing or corrupt."},
    {ERR_NO_MEMORY, "Memory allocation failed."},
    {ERR_GDI, "GDI operation failed."},
    {ERR_LOAD, "Attempt to load the file failed."},
    {ERR_SAVE, "Attempt to save the file failed."},
    {ERR_CREATE_WINDOW, "Create window failed."},
    {ERR_DRIVER_INIT, "Attempt to initialize the driver was unsuccessful."},
    {ERR_NOT_FOUND, "File not found."},
    {ERR_BACKUP, "Backup failed."},
    {ERR_CANCELLED, "Operation cancelled."},
    {ERR_BAD_KEYWORD, "The keyword is invalid or unrecognized."},
    {ERR_SYNTAX, "The syntax is incorrect."},
    {ERR_EOL, "End of line."},
    {ERR_BAD_FUNCTION, "The function is invalid."},
    {ERR_UNSUPPORTED, "The function is unsupported."},
    {ERR_NO_SYSTEM_INFO, "A Windows API function failed but no error information was returned."},
    {ERR_BAD_VERSION, "The software cannot access this file version."},
    {0, nullptr},
};

// Null for a code missing from the table, which leads ErrorText to its fallback text.
const char* OwnText(std::uint32_t code) {
  for (const MessageEntry* e = kMessages; e->code != 0; ++e) {
    if (e->code == code) return e->text;
  }
  return nullptr;
}

// The system's text for an errno value; empty for a value the C library does not know.
std::string SystemText(std::uint32_t code) {
  // strerrorname_np gives null for an errno the C library does not know, so such codes reach the
  // fallback text.
  if (strerrorname_np(static_cast<int>(code)) == nullptr) return {};
  char buffer[512];
  // The GNU strerror_r returns a pointer to either the buffer or a static string; the returned
  // std::string copies it before the buffer goes out of scope.
  return strerror_r(static_cast<int>(code), buffer, sizeof buffer);
}

}  // namespace

std::uint32_t LastErrorCode() {
  int e = errno;
  // A failure that left errno at 0 still yields a nonzero code, so it is never mistaken for
  // success; callers clear errno before the failing call for this reason.
  return e == 0 ? ERR_NO_SYSTEM_INFO : static_cast<std::uint32_t>(e);
}

std::string ErrorText(std::uint32_t code) {
  // A code with the own bit is looked up only in the table; any other code gets only the system
  // text. The fallback prints the code as signed, so 0xFFFFFFFF shows as "<unknown error: -1>".
  if (code & kOwnErrorBit) {
    if (const char* text = OwnText(code)) return text;
  } else if (std::string text = SystemText(code); !text.empty()) {
    return text;
  }
  return "<unknown error: " + std::to_string(static_cast<std::int32_t>(code)) + ">";
}

char* ErrorTextToBuffer(std::uint32_t code, char* buffer, std::size_t size) {
  // With no room, even for the terminating NUL, nothing is written.
  if (size == 0) return buffer;
  std::string text = ErrorText(code);
  // Long texts are cut to size - 1 bytes: with size 5, "End of file." becomes "End ".
  std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  buffer[size - 1] = '\0';
  return buffer;
}

std::string LastErrorText() {
  return ErrorText(LastErrorCode());
}

int ShowErrorBox(platform::Window* owner, const std::string& text) {
  // The box always has the title "Error" and a warning icon; its result is returned to the caller.
  return platform::GetMessageBoxes().Show(owner, "Error", text, platform::MessageIcon::Warning);
}

std::string JoinErrorText(std::uint32_t code, const char* before, const char* after) {
  std::string text;
  // A null or empty part is left out together with its space. Example: before "Cannot save." with
  // ERR_SAVE and no after gives "Cannot save. Attempt to save the file failed."
  if (before && *before) text = std::string(before) + " ";
  text += ErrorText(code);
  if (after && *after) text += std::string(" ") + after;
  return text;
}

int ReportErrorCode(platform::Window* owner, std::uint32_t code, const char* before,
                    const char* after) {
  return ShowErrorBox(owner, JoinErrorText(code, before, after));
}
