#pragma once
#include <functional>
#include <string>

#include "pak/pak_file.h"

namespace paktool {

// Builds `path` in a temporary file beside it (`build` receives that file's path) and renames
// it over `path` only when everything succeeded, so a failure never leaves a half-written file.
void WriteNewFile(const std::string& path, const std::function<void(const std::string&)>& build);

// Applies `change` to a copy of the pak at `path` (closing it, with compaction) and puts the
// copy in the pak's place only when that succeeded.
void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change);

}  // namespace paktool
