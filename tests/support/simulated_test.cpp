#include "support/simulated_test.h"

#include "sim/base/faults.h"
#include "sim/base/simulator.h"

namespace qiv::test {
namespace {

constexpr size_t kShownViolations = 3;

}  // namespace

SimulatedTest::SimulatedTest(HMODULE module) {
  sim::Reset();
  sim::Attach(module);
}

SimulatedTest::~SimulatedTest() {
  sim::ClearFaults();
  TakeEvents();
  EXPECT_TRUE(NoViolations());
  EXPECT_THAT(sim::LiveComObjects(), testing::IsEmpty());
}

std::vector<TraceEvent> SimulatedTest::TakeEvents() {
  std::vector<TraceEvent> events;
  for (const sim::RawEvent& event : sim::TakeEvents()) events.push_back(Decode(event));
  return events;
}

std::vector<std::string> SimulatedTest::TakeEventTitles() {
  std::vector<std::string> titles;
  for (const TraceEvent& event : TakeEvents()) titles.push_back(event.Title());
  return titles;
}

std::string SimulatedTest::TakeDebugOutput() {
  std::string output;
  for (const std::string& line : sim::TakeDebugLines()) output += line;
  return output;
}

testing::AssertionResult SimulatedTest::NoViolations() {
  const std::vector<std::string> violations = sim::TakeViolations();
  if (violations.empty()) return testing::AssertionSuccess();

  testing::AssertionResult result = testing::AssertionFailure() << violations.size() << " violations";
  for (size_t i = 0; i < violations.size() && i < kShownViolations; ++i) result << "\n  " << violations[i];
  if (violations.size() > kShownViolations) result << "\n  ...";
  return result;
}

}  // namespace qiv::test
