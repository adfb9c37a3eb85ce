// Appending a pak to a program file and finding it there again.
#include "pak/pak_append.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "pak/pak_file.h"

// Opening the file as a pak shows whether a pak is appended to it. A file that does not open as a
// pak is all host.
std::uint32_t HostLength(const std::string& path) {
  try {
    cPakFile pak(path, true);
    return pak.PakStart();
  } catch (const std::runtime_error&) {
    return GetFileSizeByName(path);
  }
}

void AppendPak(const std::string& hostPath, const std::string& pakPath) {
  std::vector<std::uint8_t> pak = ReadFileBytes(pakPath);
  {
    cPakFile check(pakPath, true);
    // Only a pak that starts at offset 0 is taken. Its chunk offsets are relative to pakStart, so
    // rewriting the trailer's pakStart is enough to move it.
    if (check.PakStart() != 0) throw std::runtime_error("Not a stand-alone pak: " + pakPath);
  }
  std::uint32_t host_length = HostLength(hostPath);
  std::vector<std::uint8_t> bytes = ReadFileBytes(hostPath);
  // Cutting the host back to its length drops any pak already appended, so the new one replaces
  // it.
  bytes.resize(host_length);
  PakTrailer trailer;
  std::memcpy(&trailer, pak.data() + pak.size() - PAK_TRAILER_SIZE, PAK_TRAILER_SIZE);
  trailer.pakStart = host_length;
  std::memcpy(pak.data() + pak.size() - PAK_TRAILER_SIZE, &trailer, PAK_TRAILER_SIZE);
  bytes.insert(bytes.end(), pak.begin(), pak.end());

  WriteFileAtomically(hostPath, [&](cFile& temp) {
    temp.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  });
}
