// Environment variables and the program log set for one test and restored after it.
#include "support/scoped_env.h"

#include <cstdlib>

#include "foundation/log.h"

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (previous_) {
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedLogFile::ScopedLogFile(const std::string& path) {
  SetLogFile(path, false);
}

ScopedLogFile::~ScopedLogFile() {
  UseDefaultLogFile(true);
}
