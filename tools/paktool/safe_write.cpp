#include "paktool/safe_write.h"

#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "pak/whole_file.h"

namespace paktool {

void WriteNewFile(const std::string& path, const std::function<void(const std::string&)>& build) {
  std::string temp = path + ".paktool-new";
  try {
    build(temp);
    // The builder closed its file; flush it before the rename publishes it.
    cFile file;
    file.Open(temp, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    file.Flush();
    file.Close();
  } catch (...) {
    DeleteFileCode(temp);
    throw;
  }
  if (std::uint32_t code = ReplaceFile(temp, path))
    throw std::runtime_error(ErrorText(code) + " " + path);
}

void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change) {
  std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  WriteNewFile(path, [&](const std::string& temp) {
    WriteTempFile(temp, [&](cFile& file) {
      file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    });
    cPakFile pak(temp, true, 0, 0, PAK_READ_WRITE);
    change(pak);
  });
}

}  // namespace paktool
