#pragma once

// Installs the program's implementation of every platform interface and its player factory.
// main calls it once at start, before anything else runs; tests install fakes instead.
void InstallImplementations();
