#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class cFile;

// Every byte of the file; throws with the system's text.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Creates `tempPath`, lets `write` fill it and flushes it to disk. When anything fails the
// temporary file is removed and the error passes on.
void WriteTempFile(const std::string& tempPath, const std::function<void(cFile&)>& write);

// Puts a fully written (and flushed) temporary file in place of `path` in one rename, with the
// permissions `path` had. On failure the temporary file is removed and `path` is untouched.
// Returns 0 or the error code.
std::uint32_t ReplaceFile(const std::string& tempPath, const std::string& path);

// Copies `source` over `path` through a flushed temporary file beside `path`, so `path` is
// always either what it was or the whole copy. False when anything failed.
bool ReplaceWithCopy(const std::string& source, const std::string& path);
