/*
 * Collects speed targets while static objects are constructed, runs the benchmarks under a
 * reporter that keeps the fastest repetition of each, and ends with a table of ratios. Comparison
 * objects fill the list behind Targets() before main starts; the reporter gathers runs in
 * ReportRuns and reads that list in Finalize, once all the runs are in. A run with an error sets a
 * flag, which main turns into the exit code.
 */
#include "comparison.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qiv::bench {
namespace {

struct Target {
  const char* ours;
  const char* peer;
  double least_speed;
};

// A static inside a function exists from the first call on, so Comparison objects in other source
// files can add to it whatever order those files are initialised in.
std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

// Keeps and shows each benchmark's fastest repetition, the one that the rest of the machine disturbed least.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      // try_emplace leaves an existing entry alone: the first repetition is stored, and a later
      // one replaces it only if it was faster.
      Run& fastest = m_fastest.try_emplace(run.benchmark_name(), run).first->second;
      if (Seconds(run) < Seconds(fastest)) fastest = run;
      m_failed |= run.error_occurred;
    }
  }

  void Finalize() override {
    for (const auto& [name, run] : m_fastest) ConsoleReporter::ReportRuns({run});

    std::printf("\n%-24s %-24s %8s %8s  %s\n", "Ours", "Peer", "Time", "Speed", "Target speed");
    for (const Target& target : Targets()) PrintRatio(target);
  }

  bool Failed() const { return m_failed; }

 private:
  static double Seconds(const Run& run) {
    return run.cpu_accumulated_time / static_cast<double>(run.iterations);
  }

  void PrintRatio(const Target& target) const {
    // A filter on the command line can leave out either benchmark; the target then gets no line.
    if (!m_fastest.contains(target.ours) || !m_fastest.contains(target.peer)) return;
    // Speed is the inverse of time: 20 us for ours against the peer's 18 us gives 0.90x the speed
    // and 1.11x the time.
    const double speed = Seconds(m_fastest.at(target.peer)) / Seconds(m_fastest.at(target.ours));
    std::printf("%-24s %-24s %7.2fx %7.2fx  %.2fx, %s\n", target.ours, target.peer, 1 / speed, speed,
                target.least_speed, speed >= target.least_speed ? "met" : "MISSED");
  }

  std::map<std::string, Run> m_fastest;
  bool m_failed = false;
};

}  // namespace

Comparison::Comparison(const char* ours, const char* peer, double least_speed) {
  Targets().push_back({ours, peer, least_speed});
}

}  // namespace qiv::bench

// A missed target is only reported; a benchmark that computes a wrong result fails the run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qiv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.Failed() ? 1 : 0;
}
