#pragma once
#include <algorithm>
#include <vector>

// The middle of measured figures (the upper middle of an even count), which one slow run does
// not move. `values` must not be empty.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
