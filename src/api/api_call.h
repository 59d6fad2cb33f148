// The frame of every exported function: the lock, the log lines, the trace events, the last results and the
// barrier that no exception passes.
#pragma once

#include <atomic>
#include <new>

#include "diag/trace.h"
#include "jexQiv.h"

namespace qiv {

// The lock that serialises all exported calls. It exists from process attach to process detach.
void CreateApiLock();
void DeleteApiLock();

// Not 0: the exported functions write their entry and exit lines.
inline std::atomic<uint32_t> g_LogLevel;

// The last results that an export clears on entry and prints in its exit line.
enum class Reports : uint32_t { Nothing = 0, UfzStatus = 1, KyhError = 2, HResult = 4, GlymStatus = 8 };

constexpr Reports operator|(Reports a, Reports b) {
  return Reports{static_cast<uint32_t>(a) | static_cast<uint32_t>(b)};
}

class ApiCall {
 public:
  // Writes the entry line, takes the lock and clears what the export reports.
  explicit ApiCall(const char* log_name, Reports reports = Reports::Nothing);
  ApiCall(const ApiCall&) = delete;
  ApiCall& operator=(const ApiCall&) = delete;
  // Writes the exit line and leaves the lock.
  ~ApiCall();

  QivResultType Run(const auto& work) {
    try {
      m_result = work();
    } catch (const std::bad_alloc&) {
      m_result = QIV_E_MEMORY;
    } catch (...) {
      m_result = QIV_E_FAILURE;
    }
    return m_result;
  }

 private:
  bool Has(Reports report) const;

  const char* m_logName;
  Reports m_reports;
  QivResultType m_result = QIV_E_FAILURE;
};

}  // namespace qiv
