#include "paktool/commands.h"

#include <stdexcept>

namespace paktool {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"list", "FILE", RunList},
      {"get", "FILE TAG INDEX [-o OUT]", RunGet},
      {"create", "FILE [--compression 0|2] [--scrambling 0|1]", RunCreate},
      {"put", "FILE TAG INDEX|new (--file F | --text T)", RunPut},
      {"delete", "FILE TAG INDEX", RunDelete},
      {"dump", "FILE", RunDump},
      {"module", "OUT MANIFEST", RunModule},
      {"brand", "PROGRAM MANIFEST", RunBrand},
      {"reg", "import FILE.reg | export KEY [-o OUT] | delete KEY", RunReg},
      {"data", "OUT MANIFEST", RunData},
      {"sync", "OUT MANIFEST", RunSync},
      {"horoscope", "OUT SOURCE...", RunHoroscope},
  };
  return commands;
}

namespace {

void PrintUsage(std::ostream& err) {
  err << "usage:\n";
  for (const Command& command : Commands())
    err << "  paktool " << command.name << " " << command.usage << "\n";
}

}  // namespace

int RunPaktool(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  if (words.empty()) {
    PrintUsage(err);
    return 2;
  }
  for (const Command& command : Commands()) {
    if (words[0] != command.name) continue;
    Arguments arguments({words.begin() + 1, words.end()}, out);
    try {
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
  err << "paktool: unknown command '" << words[0] << "'\n";
  PrintUsage(err);
  return 2;
}

}  // namespace paktool
