// The simulator stands in for the security firmware and the maker's graphics driver. It gets between a module
// and Windows by redirecting the module's imports, so the module needs no knowledge of it.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace sim {

// Redirects every import of the module that the simulator serves or observes. Attaching twice does no harm.
void Attach(HMODULE module);

// Puts every part back into its first state: a working machine, nothing recorded, no fault planned.
void Reset();

// What the library did that real hardware would punish, or that breaks the protection. A test fails on any.
void ReportViolation(std::string what);
std::vector<std::string> TakeViolations();

// The COM objects that are alive, each by the name of its first interface.
std::vector<std::string> LiveComObjects();

// The time that this process has spent in the simulated firmware and driver.
std::chrono::nanoseconds TimeInside();

// Counts its own lifetime, unless nested, as time inside. Every entry point of the firmware and driver has
// one.
class Inside {
 public:
  Inside();
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;
  ~Inside();

 private:
  std::chrono::steady_clock::time_point m_start;
};

}  // namespace sim
