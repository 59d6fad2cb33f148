// A lock that survives its owner.
#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace qiv {

// When the thread that holds it is terminated, the next one that asks gets it. It serves std::scoped_lock.
class RobustMutex {
 public:
  // False when Windows could not make one; it must not be locked then.
  explicit operator bool() const { return m_handle != nullptr; }

  // WAIT_ABANDONED grants the mutex just as WAIT_OBJECT_0 does.
  void lock() { WaitForSingleObject(m_handle.get(), INFINITE); }
  void unlock() { ReleaseMutex(m_handle.get()); }

 private:
  UniqueHandle m_handle{CreateMutexW(nullptr, FALSE, nullptr)};
};

}  // namespace qiv
