#include "core/event_monitor.h"

#include "diag/debug_lines.h"
#include "diag/trace.h"

namespace qiv {
namespace {

constexpr DWORD kQueryIntervalMs = 750;
constexpr DWORD kStopTimeoutMs = 1000;

// The latest monitor thread to have called back; an earlier one has been let go and is safe from termination.
std::atomic<DWORD> g_callbackThread;

// True when there was something to report.
bool QueryAndReport(const EventMonitor::Watch& watch) {
  bool alive = false;
  const bool failed = FAILED(watch.renderer->GetGlymSessionStatus(alive));
  if (!failed && alive) return false;

  QivEventRecord record = watch.record;
  record.EventFlags = failed ? QIV_EVENT_STATUS_QUERY_FAILED : QIV_EVENT_SESSION_LOST;
  record.Status = failed ? QIV_E_SESSION_STATUS_QUERY_FAILED : QIV_S_SUCCESS;

  DWORD self = GetCurrentThreadId();
  g_callbackThread = self;
  watch.callback(&record);
  g_callbackThread.compare_exchange_strong(self, 0);
  return true;
}

}  // namespace

bool EventMonitor::Start(const Watch& watch, const char* caller) {
  m_watch = watch;
  m_hStopThread.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!m_hStopThread) {
    PrintFailedCall(caller, "CreateEvent");
    return false;
  }
  m_hThread.reset(CreateThread(nullptr, 0, CheckSessionStatus, this, 0, &m_uThreadId));
  if (!m_hThread) {
    PrintFailedCall(caller, "CreateThread");
    m_hStopThread.reset();
  }
  return IsRegistered();
}

void EventMonitor::Stop(const char* caller) {
  if (!IsRegistered()) return;
  SetEvent(m_hStopThread.get());
  if (GetCurrentThreadId() != m_uThreadId) AwaitEnd(caller);
  m_hThread.reset();
  m_hStopThread.reset();
}

bool EventMonitor::IsInCallback() {
  return g_callbackThread == GetCurrentThreadId();
}

void EventMonitor::AwaitEnd(const char* caller) const {
  const HANDLE thread = m_hThread.get();
  if (WaitForSingleObject(thread, kStopTimeoutMs) == WAIT_OBJECT_0) return;
  PrintFailedCall(caller, "WaitForSingleObject");

  DWORD exit_code = 0;
  if (!GetExitCodeThread(thread, &exit_code) || exit_code != STILL_ACTIVE) return;
  if (!TerminateThread(thread, 0)) {
    PrintFailedCall(caller, "TerminateThread");
    return;
  }
  // Termination is only a request; what the thread uses must last until it has happened.
  WaitForSingleObject(thread, kStopTimeoutMs);
}

DWORD WINAPI EventMonitor::CheckSessionStatus(void* monitor) {
  const trace::PlainScope scope(Function::JexQivSession_CheckSessionStatus);
  if (!monitor) return 1;

  // Copies: the callback may stop the monitor, and even start it anew.
  const Watch watch = static_cast<EventMonitor*>(monitor)->m_watch;
  const HANDLE stop = static_cast<EventMonitor*>(monitor)->m_hStopThread.get();
  do {
    if (*watch.image_on_screen && QueryAndReport(watch)) break;
  } while (WaitForSingleObject(stop, kQueryIntervalMs) == WAIT_TIMEOUT);
  return 0;
}

}  // namespace qiv
