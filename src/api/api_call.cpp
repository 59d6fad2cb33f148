#include "api/api_call.h"

#include "api/settings.h"
#include "core/event_monitor.h"
#include "diag/debug_lines.h"
#include "diag/last_results.h"

namespace qiv {
namespace {

constexpr char kLogTag[] = "QIV";

CRITICAL_SECTION g_csQivApi;

bool Has(Reports reports, Reports one) {
  return (static_cast<uint32_t>(reports) & static_cast<uint32_t>(one)) != 0;
}

}  // namespace

void ApiLock::Create() {
  InitializeCriticalSection(&g_csQivApi);
}

void ApiLock::Delete() {
  DeleteCriticalSection(&g_csQivApi);
}

ApiLock::ApiLock() {
  if (!EventMonitor::IsInCallback()) {
    EnterCriticalSection(&g_csQivApi);
    return;
  }
  // The lock's holder may be about to terminate this thread, and a critical section does not survive the
  // death of a thread that is queued on it.
  while (!TryEnterCriticalSection(&g_csQivApi)) Sleep(1);
}

ApiLock::~ApiLock() {
  LeaveCriticalSection(&g_csQivApi);
}

void LogEntry(const char* log_name) {
  DebugLog(g_LogLevel != 0, kLogTag, "%s\n", log_name);
}

void LogExit(const char* log_name, Reports reports, QivResultType result) {
  const auto reported = [&](Reports which, uint32_t value) { return Has(reports, which) ? value : 0; };
  DebugLog(g_LogLevel != 0, kLogTag, "%s:0x%X:0x%X:0x%X:0x%X:%d\n", log_name,
           reported(Reports::UfzStatus, g_LastUfzStatus), reported(Reports::KyhError, g_LastKyhError),
           reported(Reports::HResult, g_LastGlymHResult), reported(Reports::GlymStatus, g_LastGlymStatus),
           result);
}

ApiCall::ApiCall(const char* log_name, Reports reports) : m_logName(log_name), m_reports(reports) {
  LogEntry(m_logName);
  m_lock.emplace();
  if (Has(m_reports, Reports::UfzStatus)) g_LastUfzStatus = 0;
  if (Has(m_reports, Reports::KyhError)) g_LastKyhError = 0;
  if (Has(m_reports, Reports::HResult)) g_LastGlymHResult = 0;
  if (Has(m_reports, Reports::GlymStatus)) g_LastGlymStatus = 0;
}

ApiCall::~ApiCall() {
  if (m_exit) trace::Scope(m_function).Exit((*m_exit)(m_result));
  LogExit(m_logName, m_reports, m_result);
}

void ApiCall::Trace(Function function, const trace::TextRecord& enter, ResultEvent& exit) {
  m_function = function;
  m_exit = &exit;
  trace::Scope(function).Enter(enter);
}

void ApiCall::CollectLastResults(const JexQiv& qiv) const {
  if (Has(m_reports, Reports::UfzStatus)) g_LastUfzStatus = qiv.LastUfzStatus();
  if (Has(m_reports, Reports::KyhError)) g_LastKyhError = qiv.LastKyhError();
  if (Has(m_reports, Reports::HResult)) g_LastGlymHResult = qiv.LastHResult();
  if (Has(m_reports, Reports::GlymStatus)) g_LastGlymStatus = qiv.LastGlymStatus();
}

}  // namespace qiv
