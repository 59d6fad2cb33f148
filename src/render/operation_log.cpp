#include "render/operation_log.h"

#include <dxerr9.h>

#include <cstdio>

namespace qiv {
namespace {

constexpr size_t kLabelSize = 160;

struct ErrorText {
  HRESULT hr;
  const wchar_t* name;
  const wchar_t* description;
};

// The DirectX error library is older than DXGI. These are the codes that our calls can meet.
constexpr ErrorText kDxgiErrors[] = {
    {DXGI_ERROR_INVALID_CALL, L"DXGI_ERROR_INVALID_CALL", L"The call or one of its arguments is invalid"},
    {DXGI_ERROR_NOT_FOUND, L"DXGI_ERROR_NOT_FOUND", L"The object does not exist"},
    {DXGI_ERROR_UNSUPPORTED, L"DXGI_ERROR_UNSUPPORTED", L"The device or its driver lacks the feature"},
    {DXGI_ERROR_DEVICE_REMOVED, L"DXGI_ERROR_DEVICE_REMOVED", L"The device is gone"},
    {DXGI_ERROR_DEVICE_HUNG, L"DXGI_ERROR_DEVICE_HUNG", L"The device has stopped answering"},
    {DXGI_ERROR_DEVICE_RESET, L"DXGI_ERROR_DEVICE_RESET", L"The device was reset"},
    {DXGI_ERROR_WAS_STILL_DRAWING, L"DXGI_ERROR_WAS_STILL_DRAWING", L"The device is busy"},
    {DXGI_ERROR_DRIVER_INTERNAL_ERROR, L"DXGI_ERROR_DRIVER_INTERNAL_ERROR", L"The driver has failed"},
    {DXGI_ERROR_NOT_CURRENTLY_AVAILABLE, L"DXGI_ERROR_NOT_CURRENTLY_AVAILABLE", L"It cannot be had just now"},
};

ErrorText TextOf(HRESULT hr) {
  for (const ErrorText& text : kDxgiErrors) {
    if (text.hr == hr) return text;
  }
  return {hr, DXGetErrorString9W(hr), DXGetErrorDescription9W(hr)};
}

}  // namespace

void OutputDXErrorMsg(const char* where, HRESULT hr) {
  const ErrorText text = TextOf(hr);
  OutputDebugStringA("QivGLYM::OutputDXErrorMsg:");
  DebugPrintW(L"%S: hr(%x): %s: %s\n", where, hr, text.name, text.description);
}

HRESULT OperationLog::Failed(const char* call, HRESULT hr) const {
  char where[kLabelSize] = {};
  _snprintf(where, kLabelSize - 1, "%s::%s:%s:", m_className, m_operation, call);
  OutputDXErrorMsg(where, hr);
  return hr;
}

void OperationLog::WindowsCallFailed(const char* call) const {
  char function[kLabelSize] = {};
  _snprintf(function, kLabelSize - 1, "%s::%s", m_className, m_operation);
  PrintFailedCall(function, call);
}

void OperationLog::PrintLabel(const char* tag) const {
  DebugPrint("%s%s::%s:", tag, m_className, m_operation);
}

}  // namespace qiv
