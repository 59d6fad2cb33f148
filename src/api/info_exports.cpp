// The exported functions that need no QIVInit and no hardware.

#include <algorithm>

#include "api/api_call.h"
#include "api/status_text.h"

using namespace qiv;

QivResultType QIVGetVersion(QivVersion* pVersion) {
  constexpr QivVersion kVersion = {2, 0, 0, 0};

  ApiCall call("QIVGetVersion");
  const trace::Scope scope(Function::QIVGetVersion, trace::GetVersionEnter());
  return call.Run([&] {
    if (!pVersion) {
      // The failure is noted as well as given in the exit event, because that event says just that
      // a pointer was null and carries no status.
      scope.Note(Message::QIVGetVersionFailed, trace::GetVersionFailed(QIV_E_INVALID_PARAMS));
      scope.Exit(trace::PointerIsNull());
      return QIV_E_INVALID_PARAMS;
    }
    *pVersion = kVersion;
    scope.Note(L"Version Info", trace::VersionInfo(kVersion.Minor, kVersion.Subminor));
    scope.Exit(trace::GetVersionExit(kVersion.Major, kVersion.Minor, kVersion.Build, kVersion.Subminor,
                                     QIV_S_SUCCESS));
    return QIV_S_SUCCESS;
  });
}

uint32_t QIVStatusToString(wchar_t* pBuffer, uint32_t nBufferSize, uint32_t QivStatus) {
  // This is the value returned for every status above QIV_E_INVALID_STATUS, however large it is.
  constexpr uint32_t kNoSuchStatus = QIV_E_INVALID_STATUS + 1;

  ApiCall call("QIVStatusToString");
  return call.Run([&] {
    if (!pBuffer || nBufferSize == 0) return QIV_E_INVALID_PARAMS;
    // The size counts characters, not bytes, and one is kept for the terminator. A buffer of 5
    // takes at most 4 characters of text, and a buffer of 1 gets an empty string.
    const size_t length = StatusText(QivStatus).copy(pBuffer, nBufferSize - 1);
    pBuffer[length] = L'\0';
    return QivResultType{std::min(QivStatus, kNoSuchStatus)};
  });
}
