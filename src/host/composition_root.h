#pragma once
#include <memory>

// Installs the program's implementation of every platform interface and its player factory.
// main calls it once at start, before anything else runs; tests install fakes instead.
void InstallImplementations();

// The windowing implementations, installed while this object lives.
class cInstalledGui {
 public:
  virtual ~cInstalledGui() = default;
};
// Opens the display and installs the toolkit, its timers, message boxes, web
// controls and foreign windows over the ones InstallImplementations put in place; null when
// there is no display.
std::unique_ptr<cInstalledGui> InstallGui();
