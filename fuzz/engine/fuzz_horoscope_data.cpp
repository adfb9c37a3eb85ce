// Looks up readings in arbitrary horoscope data files. The first three bytes pick the month,
// day and sign; the rest is the file. Short inputs are padded with a valid format mark and an
// entry table of their own bytes, so the offsets and lengths reach the reading step.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/horoscope_data.h"
#include "foundation/file_finder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int month = data[0] % 14;
  const int day = data[1] % 33;
  const int sign = static_cast<int>(data[2] % 14) - 1;
  std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  if (data[3] % 2 == 1) {
    // A well-formed mark followed by the input repeated over the table.
    std::string file = std::string("\x1d\0\0\0", 4);
    while (file.size() < HOROSCOPE_HEADER_SIZE) file += bytes;
    bytes = file;
  }
  const std::string path = "/tmp/fuzz_horoscope_data_" + std::to_string(::getpid());
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  try {
    ReadHoroscopeReading(path, month, day, sign);
  } catch (const std::runtime_error&) {
    // Refusing a damaged file is the expected outcome.
  }
  DeleteFileCode(path);
  return 0;
}
