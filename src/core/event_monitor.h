// The thread that watches the protected session, and tells the host once when it is gone.
#pragma once

#include <windows.h>

#include <atomic>

#include "jexQiv.h"
#include "platform/handles.h"
#include "render/qiv_glym.h"

namespace qiv {

// Its owner calls it under the API lock. The thread itself never takes that lock, but the host's callback
// may.
class EventMonitor {
 public:
  struct Watch {
    QivGLYM* renderer;
    const std::atomic<bool>* image_on_screen;  // there is nothing to ask about before the first image
    QivEventCallback callback;
    QivEventRecord record;  // the monitor adds the flags and the status
  };

  // From a successful Start() until Stop(), even when the thread has reported and ended.
  bool IsRegistered() const { return m_hThread != nullptr; }

  // `caller` is the name under which a failed Windows call is logged.
  bool Start(const Watch& watch, const char* caller);

  // Terminates a thread that has not ended within a second. From within the callback it only lets go of the
  // thread, which ends when the callback returns.
  void Stop(const char* caller);

  // Whether the calling thread is running a callback, and so may be terminated at any time.
  static bool IsInCallback();

 private:
  static DWORD WINAPI CheckSessionStatus(void* monitor);
  void AwaitEnd(const char* caller) const;

  Watch m_watch{};
  UniqueHandle m_hStopThread;  // an event, which also cuts the pause between two queries short
  UniqueHandle m_hThread;
  DWORD m_uThreadId = 0;
};

}  // namespace qiv
