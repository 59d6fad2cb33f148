// The debug lines of the renderers.
#pragma once

#include <windows.h>

#include "diag/debug_lines.h"

namespace qiv {

// Writes that the Direct3D, DXGI or DXVA2 call at `where` failed, with the result's name and description.
void OutputDXErrorMsg(const char* where, HRESULT hr);

// The lines of one operation, which go under the label "<class>::<operation>:". Nothing here throws.
class OperationLog {
 public:
  constexpr OperationLog(const char* class_name, const char* operation)
      : m_className(class_name), m_operation(operation) {}

  // Both pass `hr` on. The first reports it as the result of `call`, the second only when it is a failure.
  HRESULT Failed(const char* call, HRESULT hr) const;
  HRESULT Check(const char* call, HRESULT hr) const { return FAILED(hr) ? Failed(call, hr) : hr; }

  // Reports the thread's last error.
  void WindowsCallFailed(const char* call) const;

  // The label, and then a text.
  void Print(const char* format, auto... args) const {
    PrintLabel("");
    DebugPrint(format, args...);
  }
  void Print(const wchar_t* format, auto... args) const {
    PrintLabel("");
    DebugPrintW(format, args...);
  }

  // The same, with "QIV:" before the label.
  void PrintTagged(const char* format, auto... args) const {
    PrintLabel("QIV:");
    DebugPrint(format, args...);
  }

 private:
  void PrintLabel(const char* tag) const;

  const char* m_className;
  const char* m_operation;
};

}  // namespace qiv
