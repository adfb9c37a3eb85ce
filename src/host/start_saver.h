#pragma once

// Starts the screen saver in the mode that its switches ask for and returns the program's exit
// code: 0, also when a second identical start only woke the first; 1 without a display.
int StartSaver(int argc, char** argv);
