#pragma once
#include <stdexcept>
#include <string>

#include "engine/vistle_content.h"

// The full path of the module's first file, the one a player shows; a module without files
// cannot be shown.
inline std::string ShownFilePath(cVistleContent& content) {
  std::string path = content.FirstFilePath();
  if (path.empty()) {
    throw std::runtime_error("Content module " + content.GetRecord()->name.str() +
                             " has no files.");
  }
  return path;
}
