#pragma once
#include <string>

#include "paktool/manifest.h"

namespace paktool {

// Builds a data pak (sync false: with its operations record) or a sync file (sync true: with its
// sync record) at `path` from a manifest of editions, categories and index records.
void BuildIndexPak(const Manifest& manifest, const std::string& path, bool sync);

}  // namespace paktool
