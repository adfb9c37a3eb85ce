#pragma once
#include <cstdint>
#include <string>

// Appends the stand-alone pak at `pakPath` to the file at `hostPath` (a program file), with the
// trailer's pak start set to the host's length, so the host opens as that pak. A pak already
// appended to the host is replaced. The host is rewritten through a temporary file renamed over
// it, keeping its permissions, so a failure leaves it as it was.
void AppendPak(const std::string& hostPath, const std::string& pakPath);

// The length of the host part: the pak start of a pak appended to the file, or the file's size
// when it holds none.
std::uint32_t HostLength(const std::string& path);
