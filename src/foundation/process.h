#pragma once
#include <string>
#include <vector>

constexpr std::size_t kMaxCommandLine = 511;

// Splits a command line into words the way a POSIX shell would, without running a shell;
// false when the quoting is broken or there is no word.
bool SplitCommandLine(const std::string& command_line, std::vector<std::string>& words);
// Quotes one word so SplitCommandLine gives it back unchanged.
std::string QuoteWord(const std::string& word);

// Starts the program words[0] with the arguments words[1...] (no shell). Without `wait` the
// process runs in a new session, detached from ours, with its standard input and output on
// /dev/null; with `wait` we wait for its end. Returns whether it started; when it did not and
// `why` is given, says why there.
bool StartProgram(const std::vector<std::string>& words, bool wait, std::string* why = nullptr);

// Starts "program arguments" (no shell), as StartProgram does. Without `wait` the process runs in a
// new session, detached from ours; with `wait` we wait for its end. Returns whether it started.
bool RunProcess(const std::string& program, const std::string& arguments, bool wait);
