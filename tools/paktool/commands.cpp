// paktool's subcommand table, its help and the dispatch that turns failures into exit codes.
#include "paktool/commands.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/version.h"

namespace paktool {

// The table is built once on first call; its order is both the help listing order and
// FindCommand's search order.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"list", "FILE [--format text|tsv|json]", "list the chunks of a pak", RunList},
      {"get", "FILE TAG INDEX [-o OUT]", "print one chunk, or write it to OUT", RunGet},
      {"create", "FILE [--compression 0|2] [--scrambling 0|1] [--force]", "create an empty pak",
       RunCreate},
      {"put", "FILE TAG INDEX|new (--file F | --text T)",
       "store a file or a text as a chunk and print its index", RunPut},
      {"delete", "FILE TAG INDEX", "delete a chunk", RunDelete},
      {"dump", "FILE", "print every typed record of a pak, field by field", RunDump},
      {"module", "OUT MANIFEST", "build a content module from a manifest", RunModule},
      {"brand", "PROGRAM MANIFEST", "append a saver pak built from a manifest to a program",
       RunBrand},
      {"reg", "import FILE.reg | export KEY [-o OUT] | delete KEY",
       "import, export or delete registry values", RunReg},
      {"data", "OUT MANIFEST", "build a data pak from a manifest", RunData},
      {"sync", "OUT MANIFEST [--keep-empty-editions]", "build a sync file from a manifest",
       RunSync},
      {"horoscope", "OUT SOURCE...", "build a horoscope data file from text sources", RunHoroscope},
  };
  return commands;
}

namespace {

constexpr const char* kDocs = "See docs/paktool.md or man paktool.\n";

// Only the short usage, sent to whichever stream the caller passes, err for bad command lines.
void PrintUsage(std::ostream& to) {
  to << "usage: paktool COMMAND [ARGUMENT...]    (paktool --help for more)\n";
}

void PrintHelp(std::ostream& out) {
  out << "usage: paktool COMMAND [ARGUMENT...]\n"
         "Inspects and builds the pak files of saverhost: content modules, the data pak, sync\n"
         "files and the saver pak of a branded program.\n\ncommands:\n";
  // width is the longest command name, so summaries start at width + 2 columns: with "horoscope"
  // (9) longest, "list" gets 7 spaces.
  std::size_t width = 0;
  for (const Command& command : Commands())
    width = std::max(width, std::string(command.name).size());
  for (const Command& command : Commands())
    out << "  " << command.name << std::string(width + 2 - std::string(command.name).size(), ' ')
        << command.summary << "\n";
  out << "\noptions of every command:\n"
         "  -h, --help   show the command's usage\n"
         "  -q, --quiet  leave out the closing line that says what was written\n"
         "  --           take every later word as an argument, even when it begins with '-'\n"
         "options are taken in any order, as --name VALUE or --name=VALUE.\n\n"
         "paktool help COMMAND shows one command's usage; paktool --version its version.\n"
      << kDocs;
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
  out << "usage: paktool " << command.name << " " << command.usage << "\n"
      << command.summary << ".\n"
      << kDocs;
}

// Linear search by exact name; nullptr when no command matches, which callers turn into exit code
// 2.
const Command* FindCommand(const std::string& name) {
  const auto& commands = Commands();
  auto it = std::find_if(commands.begin(), commands.end(),
                         [&](const Command& c) { return name == c.name; });
  return it == commands.end() ? nullptr : &*it;
}

// Writes the unknown name and the short usage to err and gives 2, the bad command line code.
int UnknownCommand(const std::string& name, std::ostream& err) {
  err << "paktool: unknown command '" << name << "'\n";
  PrintUsage(err);
  return 2;
}

// `paktool help [COMMAND]`.
int RunHelp(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (words.size() == 1) {
    PrintHelp(out);
    return 0;
  }
  // "help" with more than one command name prints the short usage and gives 2; an unknown single
  // name is reported by name.
  const Command* command = words.size() == 2 ? FindCommand(words[1]) : nullptr;
  if (!command) return words.size() == 2 ? UnknownCommand(words[1], err) : (PrintUsage(err), 2);
  PrintCommandHelp(*command, out);
  return 0;
}

int RunCommand(const Command& command, const std::vector<std::string>& words, std::ostream& out,
               std::ostream& err, bool outIsTerminal) {
  try {
    // The command name is dropped, so Arguments sees only the command's own words.
    Arguments arguments({words.begin() + 1, words.end()}, out, outIsTerminal);
    // Help flags are checked before run, so "paktool put -h" prints usage even when the required
    // positionals are missing.
    if (arguments.Flag("--help") || arguments.Flag("-h")) {
      PrintCommandHelp(command, out);
      return 0;
    }
    return command.run(arguments);
  } catch (const UsageError& e) {
    err << "paktool " << command.name << ": " << e.what() << "\nusage: paktool " << command.name
        << " " << command.usage << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "paktool " << command.name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int RunPaktool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
               bool outIsTerminal) {
  // No words at all is a bad command line: short usage to err and 2.
  if (words.empty()) {
    PrintUsage(err);
    return 2;
  }
  // Help is matched before --version and lookup; "--version" with extra words falls through to
  // FindCommand and is reported as unknown.
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help")
    return RunHelp(words, out, err);
  if (words[0] == "--version" && words.size() == 1) {
    out << "paktool " << kSaverhostVersion << "\n";
    return 0;
  }
  if (const Command* command = FindCommand(words[0]))
    return RunCommand(*command, words, out, err, outIsTerminal);
  return UnknownCommand(words[0], err);
}

}  // namespace paktool
