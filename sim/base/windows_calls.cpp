// The Windows calls that Wine serves and that a test can make fail.

#include <windows.h>

#include <bcrypt.h>
#include <objbase.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <type_traits>

#include "sim/base/faults.h"
#include "sim/base/imports.h"

namespace sim {
namespace {

template <auto Real, typename = decltype(Real)>
class Fallible;

template <auto Real, typename Result, typename... Args>
class Fallible<Real, Result (*)(Args...)> {
 public:
  static Redirect Install(const char* name, int64_t failure) {
    s_name = name;
    s_failure = failure;
    return Redirect(name, Call);
  }

 private:
  static Result Call(Args... args) {
    const auto fault = InjectedFault(s_name, s_failure);
    if (!fault) return Real(args...);

    SetLastError(ERROR_GEN_FAILURE);
    if constexpr (std::is_pointer_v<Result>) {
      return reinterpret_cast<Result>(*fault);
    } else {
      return static_cast<Result>(*fault);
    }
  }

  static inline const char* s_name;
  static inline int64_t s_failure;
};

constexpr int64_t kStatusUnsuccessful = static_cast<NTSTATUS>(0xC0000001);

#define FALLIBLE(function, failure) Fallible<function>::Install(#function, failure)

const Redirect kCalls[] = {
    FALLIBLE(CreateEventW, 0),
    FALLIBLE(CreateFileW, reinterpret_cast<int64_t>(INVALID_HANDLE_VALUE)),
    FALLIBLE(CreateMutexW, 0),
    FALLIBLE(CreateThread, 0),
    FALLIBLE(ExpandEnvironmentStringsW, 0),
    FALLIBLE(GetProcAddress, 0),
    FALLIBLE(LoadLibraryW, 0),
    FALLIBLE(LocalAlloc, 0),
    FALLIBLE(CoTaskMemAlloc, 0),
    FALLIBLE(TerminateThread, FALSE),

    FALLIBLE(RegEnumKeyExW, ERROR_ACCESS_DENIED),
    FALLIBLE(RegEnumValueW, ERROR_ACCESS_DENIED),
    FALLIBLE(RegOpenKeyExW, ERROR_ACCESS_DENIED),
    FALLIBLE(RegQueryInfoKeyW, ERROR_ACCESS_DENIED),
    FALLIBLE(RegQueryValueExW, ERROR_ACCESS_DENIED),

    FALLIBLE(ClientToScreen, FALSE),
    FALLIBLE(GetClientRect, FALSE),
    FALLIBLE(GetDC, 0),
    FALLIBLE(GetWindowRect, FALSE),
    FALLIBLE(CreateFontIndirectW, 0),
    FALLIBLE(CreatePen, 0),
    FALLIBLE(CreateSolidBrush, 0),
    FALLIBLE(DrawTextExW, 0),
    FALLIBLE(PatBlt, FALSE),

    FALLIBLE(WinVerifyTrust, TRUST_E_FAIL),
    FALLIBLE(CertFindCertificateInStore, 0),
    FALLIBLE(CertGetNameStringW, 0),
    FALLIBLE(CryptMsgGetParam, FALSE),
    FALLIBLE(CryptQueryObject, FALSE),

    FALLIBLE(CryptAcquireContextA, FALSE),
    FALLIBLE(CryptEncrypt, FALSE),
    FALLIBLE(CryptExportKey, FALSE),
    FALLIBLE(CryptImportKey, FALSE),
    FALLIBLE(CryptDestroyKey, FALSE),
    FALLIBLE(CryptReleaseContext, FALSE),
    FALLIBLE(BCryptCloseAlgorithmProvider, kStatusUnsuccessful),
    FALLIBLE(BCryptDestroyKey, kStatusUnsuccessful),
    FALLIBLE(BCryptImportKeyPair, kStatusUnsuccessful),
    FALLIBLE(BCryptOpenAlgorithmProvider, kStatusUnsuccessful),
};

}  // namespace
}  // namespace sim
