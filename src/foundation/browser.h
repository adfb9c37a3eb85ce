#pragma once
#include <cstdint>
#include <string>

// Opens the address in the default browser: the desktop's handler first, then the command
// registered for ".htm" under the classes root. 0 on success, else an error code.
std::uint32_t OpenInBrowser(const std::string& address);
// The registered command with its "%1" placeholder replaced by the quoted address.
std::string BrowserCommandLine(const std::string& registered, const std::string& address);
