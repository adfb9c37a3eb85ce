#pragma once
#include <string>
#include <vector>

// What one run of a program gave: its exit code (-1 when it did not exit by itself within the
// bound) and what it printed on each stream.
struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` in the folder `cwd`, standard input from /dev/null, and waits
// for it at most `seconds` (then kills it).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& cwd, int seconds = 30);
