#pragma once
#include <functional>
#include <string>

#include "pak/pak_file.h"

namespace paktool {

// Applies `change` to a copy of the pak at `path` (closing it, with compaction) and puts the
// copy in the pak's place only when that succeeded.
void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change);

}  // namespace paktool
