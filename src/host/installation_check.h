#pragma once
#include <string>

class cVistleSettings;

// Says in one line what the program lacks before a run without windows: the branding, the
// installation values in the registry, the data pak. Throws std::runtime_error with that line.
void CheckInstallation(const cVistleSettings& settings);

// The line for a program whose saver pak cannot be read.
std::string UnbrandedProgramText();
