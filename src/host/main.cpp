// The saverhost program: the headless update, or the screen saver in the mode its switches ask
// for:
//   saverhost --update [--mode 0|1|2]
//   saverhost /s | /p ID | /c | /a | -root | -window-id ID
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/composition_root.h"
#include "host/headless_update.h"
#include "host/start_saver.h"

namespace {

// The content window's automatic update downloads everything scheduled.
constexpr std::uint8_t kDefaultMode = 1;

// The download mode of an update command line; none when the words are anything else.
std::optional<std::uint8_t> ParseUpdateMode(const std::vector<std::string>& words) {
  if (words.size() == 1 && words[0] == "--update") return kDefaultMode;
  if (words.size() == 3 && words[0] == "--update" && words[1] == "--mode" &&
      (words[2] == "0" || words[2] == "1" || words[2] == "2")) {
    return static_cast<std::uint8_t>(words[2][0] - '0');
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (!words.empty() && words[0] == "--update") {
    InstallImplementations();
    const std::optional<std::uint8_t> mode = ParseUpdateMode(words);
    if (!mode) {
      std::cerr << "usage: saverhost --update [--mode 0|1|2]\n";
      return 2;
    }
    return RunHeadlessUpdate(*mode, std::cout, std::cerr);
  }
  return StartSaver(argc, argv);
}
