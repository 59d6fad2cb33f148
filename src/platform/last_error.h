#pragma once

#include <windows.h>

namespace qiv {

// Restores the thread's last error at the end of a scope, so that diagnostics do not disturb what they
// report.
class LastErrorKeeper {
 public:
  LastErrorKeeper() = default;
  LastErrorKeeper(const LastErrorKeeper&) = delete;
  LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;
  ~LastErrorKeeper() { SetLastError(m_error); }

 private:
  DWORD m_error = GetLastError();
};

}  // namespace qiv
