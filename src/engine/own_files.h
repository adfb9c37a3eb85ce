#pragma once
#include <string>

// True when `name` (a bare file name) names a file the program keeps itself beside the content:
// the data pak, its last-good copy, the sync file, the download log, or a temporary file of a
// safe replacement. A name from a server or a module pak must never be one of them, or a
// download, an extraction or a removal would replace or delete it.
bool IsOwnFileName(const std::string& name);
