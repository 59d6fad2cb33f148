// The frame of every exported function: the lock, the log lines, the trace events, the last results and the
// barrier that no exception passes.
#pragma once

#include <memory>
#include <new>
#include <optional>

#include "api/library.h"
#include "core/jex_qiv.h"
#include "diag/trace.h"
#include "jexQiv.h"

namespace qiv {

// The lock that serialises all exported calls. It exists from process attach to process detach.
class ApiLock {
 public:
  static void Create();
  static void Delete();

  ApiLock();
  ApiLock(const ApiLock&) = delete;
  ApiLock& operator=(const ApiLock&) = delete;
  ~ApiLock();
};

// The last results that an export clears on entry and prints in its exit line.
enum class Reports : uint32_t {
  Nothing = 0,
  UfzStatus = 1,
  KyhError = 2,
  HResult = 4,
  GlymStatus = 8,
  Applet = UfzStatus | KyhError,
  Session = KyhError | HResult | GlymStatus,
  Everything = UfzStatus | Session,
};

// The lines of the API log, written when the registry asks for them.
void LogEntry(const char* log_name);
void LogExit(const char* log_name, Reports reports, QivResultType result);

QivResultType WithoutExceptions(const auto& work) noexcept {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return QIV_E_MEMORY;
  } catch (...) {
    return QIV_E_FAILURE;
  }
}

class ApiCall {
 public:
  using ResultEvent = decltype(trace::ResultExit);

  // Writes the entry line, takes the lock and clears what the export reports.
  explicit ApiCall(const char* log_name, Reports reports = Reports::Nothing);
  ApiCall(const ApiCall&) = delete;
  ApiCall& operator=(const ApiCall&) = delete;
  // Writes the Exit event and the exit line, and leaves the lock.
  ~ApiCall();

  // Writes the Enter event, and names the Exit event that will carry the result.
  void Trace(Function function, const trace::TextRecord& enter, ResultEvent& exit);

  QivResultType Run(const auto& work) { return m_result = WithoutExceptions(work); }

  // Runs `work` on the handle's session object, and collects the last results from it. An unknown handle ends
  // the call first, and then a failure in `argument_check`.
  QivResultType WithSession(uint32_t handle, QivResultType argument_check, const auto& work) {
    const std::shared_ptr<JexQiv> qiv = GetJexQivObj(handle);
    if (!qiv) return Refuse(QIV_E_INVALID_SESSION_HANDLE);
    if (argument_check != QIV_S_SUCCESS) return Refuse(argument_check);
    Run([&] { return work(*qiv); });
    CollectLastResults(*qiv);
    return m_result;
  }

  QivResultType WithSession(uint32_t handle, const auto& work) {
    return WithSession(handle, QIV_S_SUCCESS, work);
  }

  QivResultType Refuse(QivResultType status) { return m_result = status; }

 private:
  void CollectLastResults(const JexQiv& qiv) const;

  const char* m_logName;
  Reports m_reports;
  std::optional<ApiLock> m_lock;
  Function m_function{};
  ResultEvent* m_exit = nullptr;
  QivResultType m_result = QIV_E_FAILURE;
};

// The usual argument check.
constexpr QivResultType Require(bool condition) {
  return condition ? QIV_S_SUCCESS : QIV_E_INVALID_PARAMS;
}

}  // namespace qiv
