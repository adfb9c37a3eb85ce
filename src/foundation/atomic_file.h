#pragma once
#include <functional>
#include <string>

class cFile;

// Safe replacement of whole files: a new version is built under a unique temporary name in the
// same folder ("<name>.tmp.<pid>.<n>"), flushed to disk and renamed over the file, so a reader
// or a crash sees either the old file or the whole new one. Every failure throws a message; the
// temporary file is then removed and the file is untouched.

// `build` creates the new version at the temporary path it is given (and closes it). The file
// keeps the permissions it had.
void ReplaceFileAtomically(const std::string& path,
                           const std::function<void(const std::string& tempPath)>& build);

// The same, for a writer that fills an open file.
void WriteFileAtomically(const std::string& path, const std::function<void(cFile&)>& write);

// Copies `source` over `path` with the same guarantee.
void CopyFileAtomically(const std::string& source, const std::string& path);

// True when `name` (a bare file name) has the shape of a temporary name above, for any file.
bool IsAtomicTempName(const std::string& name);

// Removes temporary files of `path` whose writing process is gone (a writer that was killed).
void RemoveStaleTempFiles(const std::string& path);
