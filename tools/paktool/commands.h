#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "paktool/arguments.h"

namespace paktool {

// One subcommand: its name, its usage after the name, a one-line description, and the function
// that runs it (returns the exit code; failures throw).
struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(Arguments&);
};

// The subcommands, each in its own file.
int RunList(Arguments&);
int RunGet(Arguments&);
int RunCreate(Arguments&);
int RunPut(Arguments&);
int RunDelete(Arguments&);
int RunDump(Arguments&);
int RunModule(Arguments&);
int RunBrand(Arguments&);
int RunReg(Arguments&);
int RunData(Arguments&);
int RunSync(Arguments&);
int RunHoroscope(Arguments&);

const std::vector<Command>& Commands();

// Runs `paktool WORDS...`: prints to `out` and errors to `err`; returns the exit code
// (0 success, 1 failure, 2 bad command line). `outIsTerminal` says whether `out` is shown to a
// person, who gets a text chunk with a line break instead of its raw bytes.
int RunPaktool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
               bool outIsTerminal = false);

}  // namespace paktool
