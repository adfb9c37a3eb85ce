#pragma once
#include <cstdint>
#include <iosfwd>

class cVistleManager;

// Runs one whole update cycle without any window: loads the settings and the manager, starts the
// cycle in `downloadMode` (0 sync only, 1 every scheduled module, 2 scheduled interleaved ones)
// and hands each finished transfer back to the manager on this thread. Prints progress lines to
// `out` and failures to `err`. Returns 0 when no transfer failed, else 1.
int RunHeadlessUpdate(std::uint8_t downloadMode, std::ostream& out, std::ostream& err);

// The cycle itself, on a manager that exists; the same return value.
int RunUpdateCycle(cVistleManager& manager, std::uint8_t downloadMode, std::ostream& out,
                   std::ostream& err);
