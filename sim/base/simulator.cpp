#include "sim/base/simulator.h"

#include <atomic>
#include <utility>

#include "sim/base/imports.h"
#include "sim/base/state.h"

namespace sim {
namespace {

struct Resets : std::vector<std::function<void()>> {};
struct Violations : std::vector<std::string> {};

std::atomic<std::chrono::nanoseconds::rep> g_nanosecondsInside;
thread_local int t_depth;

}  // namespace

OnReset::OnReset(std::function<void()> reset) {
  Immortal<Resets>().push_back(std::move(reset));
}

void Attach(HMODULE module) {
  RedirectImports(module, ImportSet::Platform);
}

void Reset() {
  for (const auto& reset : Immortal<Resets>()) reset();
  TakeViolations();
}

void ReportViolation(std::string what) {
  Locked<Violations>()->push_back(std::move(what));
}

std::vector<std::string> TakeViolations() {
  return std::exchange(*Locked<Violations>(), {});
}

std::chrono::nanoseconds TimeInside() {
  return std::chrono::nanoseconds(g_nanosecondsInside);
}

Inside::Inside() : m_start(std::chrono::steady_clock::now()) {
  ++t_depth;
}

Inside::~Inside() {
  if (--t_depth == 0) g_nanosecondsInside += (std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace sim
