#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// Whether the command line asks for the headless update (`--update` among its words).
bool IsUpdateCommand(const std::vector<std::string>& words);

// `saverhost --update [--mode 0|1|2]`, options in any order and as --mode=N too: runs the
// update; a wrong command line prints why and the usage to `err` and returns 2.
int RunUpdateCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
