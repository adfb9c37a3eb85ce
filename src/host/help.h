#pragma once
#include <ostream>

// The one-line usage that a mistake on the command line prints to standard error.
void PrintUsage(std::ostream& err);
// `saverhost --help`: every switch and command, for standard output.
void PrintHelp(std::ostream& out);
// `saverhost --version`.
void PrintVersion(std::ostream& out);
