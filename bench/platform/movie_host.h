#pragma once
#include <string>

enum class MovieHostReport {
  Memory,      // once every movie drew its first frame and ran a while: "pss_kb <sum>"
  FirstFrame,  // as soon as the first movie drew its first frame: "frame"
};

// Shows `count` movie controls playing `movie` in one window, prints the report on stdout and
// returns the exit status.
int RunMovies(int count, const std::string& movie, MovieHostReport report);
