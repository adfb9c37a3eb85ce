#pragma once
#include <string>
#include <vector>

// What one run of a program gave: its exit code (-1 when it did not end, with its output, within
// the bound) and what it printed on each stream.
struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` in the folder `cwd`, standard input from /dev/null, and reads
// its two streams to their end as a shell's $(...) would, for at most `seconds` (then kills it).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& cwd, int seconds = 30);
