#include "api/api_call.h"

#include "diag/debug_lines.h"
#include "diag/last_results.h"

namespace qiv {
namespace {

CRITICAL_SECTION g_csQivApi;

}  // namespace

void CreateApiLock() {
  InitializeCriticalSection(&g_csQivApi);
}

void DeleteApiLock() {
  DeleteCriticalSection(&g_csQivApi);
}

ApiCall::ApiCall(const char* log_name, Reports reports) : m_logName(log_name), m_reports(reports) {
  DebugLog(g_LogLevel != 0, "QIV", "%s\n", m_logName);
  EnterCriticalSection(&g_csQivApi);
  if (Has(Reports::UfzStatus)) g_LastUfzStatus = 0;
  if (Has(Reports::KyhError)) g_LastKyhError = 0;
  if (Has(Reports::HResult)) g_LastGlymHResult = 0;
  if (Has(Reports::GlymStatus)) g_LastGlymStatus = 0;
}

ApiCall::~ApiCall() {
  DebugLog(g_LogLevel != 0, "QIV", "%s:0x%X:0x%X:0x%X:0x%X:%d\n", m_logName,
           Has(Reports::UfzStatus) ? g_LastUfzStatus : 0, Has(Reports::KyhError) ? g_LastKyhError : 0,
           Has(Reports::HResult) ? g_LastGlymHResult : 0, Has(Reports::GlymStatus) ? g_LastGlymStatus : 0,
           m_result);
  LeaveCriticalSection(&g_csQivApi);
}

bool ApiCall::Has(Reports report) const {
  return (m_reports | report) == m_reports;
}

}  // namespace qiv
