#pragma once
#include <memory>
#include <string>

#include "pak/pak_file.h"

namespace paktool {

// Opens the pak at `path` for reading. A failure names the path and says plainly what is wrong:
// no such file, a folder, or not a pak file.
std::unique_ptr<cPakFile> OpenPak(const std::string& path);

// Refuses to write `output` when it is the same file as `input` (a manifest, a stored file):
// the command would replace what it reads.
void RefuseOverwrite(const std::string& output, const std::string& input);

}  // namespace paktool
