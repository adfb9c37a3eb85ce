// A chunk copied into a folder under a checked bare name.
#include "pak/pak_extracted_file.h"

#include <stdexcept>

#include "foundation/file_finder.h"
#include "foundation/paths.h"

// The file is removed only when Write completed, so a path that was set but never written is left
// alone.
cPakExtractedFile::~cPakExtractedFile() {
  if (extracted_) DeleteFileCode(path_);
}

void cPakExtractedFile::SetFolder(const std::string& folder, const std::string& name) {
  if (!IsBareFileName(name)) throw std::runtime_error("Refused file name from pak: '" + name + "'");
  path_ = JoinPath(folder, name);
}

void cPakExtractedFile::Write(cPakFile& pak, std::uint32_t tag, std::int32_t index) {
  cFile file;
  file.Create(path_, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ);
  // The closer's scope ends before the handler runs, so the file is already closed when a failed
  // copy deletes it. extracted_ is set only after success.
  try {
    cFileCloser closer(file);
    pak.CopyChunkToFile(tag, index, file);
  } catch (...) {
    DeleteFileCode(path_);
    throw;
  }
  extracted_ = true;
}
