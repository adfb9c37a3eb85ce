#pragma once
#include <string>

#include "paktool/manifest.h"

namespace paktool {

// Builds a data pak (sync false: with its operations record) or a sync file (sync true: with its
// sync record) at `path` from a manifest of editions, categories and index records. A sync file
// without editions, or with an edition that has no sync address, is refused unless
// `keepEmptyEditions`. Returns the counts for the closing line ("3 records, ...").
std::string BuildIndexPak(const Manifest& manifest, const std::string& path, bool sync,
                          bool keepEmptyEditions = false);

}  // namespace paktool
