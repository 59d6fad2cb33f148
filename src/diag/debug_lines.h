// Lines for the debugger. A line longer than its buffer is cut. These may be called from any thread.
//
// The formats are those of the Windows runtime: %s is a text of the format's own width and %S one of the
// other.
#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace qiv {

void DebugPrint(const char* format, ...);
void DebugPrintW(const wchar_t* format, ...);

// When enabled, a line that starts with the thread's id and the tag.
void DebugLog(bool enabled, const char* tag, const char* format, ...);

// The system's text for a Windows error code; null when it has none.
UniqueLocal<char> FormatErrorMsg(DWORD error);

// Reports that `call`, made by `function`, has just failed with the thread's last error.
void PrintFailedCall(const char* function, const char* call);

}  // namespace qiv
