#include "paktool/safe_write.h"

// Writing paktool's output files so that a failure never leaves a half-written one.
#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/file_finder.h"
#include "pak/whole_file.h"
#include "paktool/open_pak.h"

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
  } catch (const std::runtime_error& error) {
    DeleteFileCode(temp);
    // The temporary file is ours, not the user's: messages name the file the user gave.
    std::string text = error.what();
    if (text.find(temp) == std::string::npos) throw;
    for (std::size_t at; (at = text.find(temp)) != std::string::npos;)
      text.replace(at, temp.size(), path);
    throw std::runtime_error(text);
  } catch (...) {
    DeleteFileCode(temp);
    throw;
  }
  if (std::uint32_t code = ReplaceFile(temp, path))
    throw std::runtime_error(ErrorText(code) + " " + path);
}

void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change) {
  OpenPak(path);  // a clear message for a file that is no pak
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
