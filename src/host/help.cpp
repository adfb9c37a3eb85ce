// The texts of `saverhost --help` and `--version`.
#include "host/help.h"

#include "foundation/version.h"

// The same text opens the full help on standard output, so both always show the same switches.
void PrintUsage(std::ostream& err) {
  err << "usage: saverhost [/s | /p ID | /l ID | /c | /a | -root | --window-id ID]\n"
         "       saverhost --update [--mode 0|1|2]\n"
         "       saverhost --help | --version\n";
}

void PrintHelp(std::ostream& out) {
  PrintUsage(out);
  // The mode numbers, exit codes and environment names in this text are read and returned by other
  // code; a change there must be made here by hand.
  out << "\n"
         "Shows the day's horoscope reading as a screen saver and keeps its content fresh.\n"
         "\n"
         "screen-saver switches (also with '-' for '/', in capitals, or as /p:ID):\n"
         "  /s                 run full screen\n"
         "  /p ID, /l ID       show the preview inside the X window ID\n"
         "  /c                 show the settings (so does no switch at all)\n"
         "  /a                 change the screen-saver password (nothing to do on this system)\n"
         "  -root              run inside XScreenSaver's window ($XSCREENSAVER_WINDOW)\n"
         "  -window-id ID, --window-id ID\n"
         "                     run inside the X window ID\n"
         "\n"
         "commands:\n"
         "  --update [--mode 0|1|2]\n"
         "                     run one update cycle without a window: the content list,\n"
         "                     the statistics when due, then the modules of the mode:\n"
         "                     0 none, 1 every scheduled module (the default), 2 the\n"
         "                     scheduled interleaved modules. Exits 0 when all went well,\n"
         "                     1 on any failure, 2 on a wrong command line.\n"
         "  -h, --help         show this help\n"
         "  --version          show the version\n"
         "\n"
         "environment:\n"
         "  SAVERHOST_REGISTRY_DIR  the folder of the registry files\n"
         "  SAVERHOST_LOG_LEVELS    log levels enabled from the start (sum of 1 errors,\n"
         "                          2 info, 4 memory, 8 handles, 16 and 32 traces)\n"
         "\n"
         "See man saverhost and README.md.\n";
}

void PrintVersion(std::ostream& out) {
  // A single line: the program name and kSaverhostVersion, ended by a newline.
  out << "saverhost " << kSaverhostVersion << "\n";
}
