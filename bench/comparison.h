// Speed targets. Each sets one benchmark against a peer's in the same run, so that it holds on any machine;
// the program ends by printing the ratios.
#pragma once

namespace qiv::bench {

// An object of this type at namespace scope adds a line to the report.
class Comparison {
 public:
  // Both are the names of benchmarks; `least_speed` is our target as a fraction of the peer's speed.
  Comparison(const char* ours, const char* peer, double least_speed);
};

}  // namespace qiv::bench
