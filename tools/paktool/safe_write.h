#pragma once
#include <functional>
#include <string>

#include "pak/pak_file.h"

class cFile;

namespace paktool {

// Builds `path` in a temporary file beside it (`build` receives that file's path) and renames
// it over `path` only when everything succeeded, so a failure never leaves a half-written file.
// Messages name `path`, never the temporary file.
void WriteNewFile(const std::string& path, const std::function<void(const std::string&)>& build);

// The same for a writer that fills the open temporary file.
void StreamNewFile(const std::string& path, const std::function<void(cFile&)>& write);

// Applies `change` to a copy of the pak at `path` (closing it, with compaction) and puts the
// copy in the pak's place only when that succeeded.
void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change);

}  // namespace paktool
