#include "diag/debug_lines.h"

#include <cstdarg>
#include <cstdio>

namespace qiv {
namespace {

constexpr size_t kLineSize = 2048;
constexpr size_t kWideLineSize = 4096;

}  // namespace

// The runtime leaves out the terminator when it cuts a text, so each line keeps its last element as zero.

void DebugPrint(const char* format, ...) {
  char line[kLineSize] = {};
  va_list args;
  va_start(args, format);
  _vsnprintf(line, kLineSize - 1, format, args);
  va_end(args);
  OutputDebugStringA(line);
}

void DebugPrintW(const wchar_t* format, ...) {
  wchar_t line[kWideLineSize] = {};
  va_list args;
  va_start(args, format);
  _vsnwprintf(line, kWideLineSize - 1, format, args);
  va_end(args);
  OutputDebugStringW(line);
}

void DebugLog(bool enabled, const char* tag, const char* format, ...) {
  if (!enabled) return;

  char line[kLineSize] = {};
  const int prefix =
      _snprintf(line, kLineSize - 1, "[%d] [%s] ", static_cast<int>(GetCurrentThreadId()), tag);
  if (prefix < 0) return;

  va_list args;
  va_start(args, format);
  _vsnprintf(line + prefix, kLineSize - 1 - prefix, format, args);
  va_end(args);
  OutputDebugStringA(line);
}

UniqueLocal<char> FormatErrorMsg(DWORD error) {
  constexpr DWORD kFlags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  char* text = nullptr;
  FormatMessageA(kFlags, nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                 reinterpret_cast<char*>(&text), 0, nullptr);
  return UniqueLocal<char>(text);
}

void PrintFailedCall(const char* function, const char* call) {
  const DWORD error = GetLastError();
  DebugPrint("%s: %s failed with error(%X): %s", function, call, error, FormatErrorMsg(error).get());
}

}  // namespace qiv
