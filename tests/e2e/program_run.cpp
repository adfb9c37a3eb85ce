// Runs a program as a shell would, without one, and keeps what it printed.
#include "program_run.h"

#include "support/child_process.h"

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& cwd, int seconds) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  ChildProcess child(words, {.workingFolder = cwd, .separateErrors = true});
  const std::optional<int> code = child.Finish(std::chrono::seconds(seconds));
  return {code.value_or(-1), child.Output(), child.Errors()};
}
