#pragma once

#include <algorithm>
#include <vector>

// The median and 99th percentile of measured times (sorts them).
struct Percentiles {
  double median = 0, p99 = 0;
};

inline Percentiles Measure(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  Percentiles p;
  if (samples.empty()) return p;
  p.median = samples[samples.size() / 2];
  p.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  return p;
}
