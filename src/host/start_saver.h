#pragma once

// Starts the screen saver in the mode that its switches ask for (the raw command line, as the
// screen-saver switches come), and returns the program's exit code.
int StartSaver(int argc, char** argv);
