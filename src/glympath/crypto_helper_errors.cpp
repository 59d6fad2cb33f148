// How CryptoHelper reports a failed call.
#include <cstdio>

#include "glympath/crypto_helper.h"

namespace qiv {
namespace {

constexpr size_t kLogLineSize = 260;

struct ErrorName {
  LONG code;
  const char* name;
};

constexpr ErrorName kErrorNames[] = {
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND"},
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE"},
    {ERROR_NOT_ENOUGH_MEMORY, "ERROR_NOT_ENOUGH_MEMORY"},
    {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER"},
    {ERROR_BUSY, "ERROR_BUSY"},
    {ERROR_MORE_DATA, "ERROR_MORE_DATA"},
    {NTE_BAD_UID, "NTE_BAD_UID"},
    {NTE_BAD_HASH, "NTE_BAD_HASH"},
    {NTE_BAD_KEY, "NTE_BAD_KEY"},
    {NTE_BAD_LEN, "NTE_BAD_LEN"},
    {NTE_BAD_DATA, "NTE_BAD_DATA"},
    {NTE_BAD_SIGNATURE, "NTE_BAD_SIGNATURE"},
    {NTE_BAD_VER, "NTE_BAD_VER"},
    {NTE_BAD_ALGID, "NTE_BAD_ALGID"},
    {NTE_BAD_FLAGS, "NTE_BAD_FLAGS"},
    {NTE_BAD_HASH_STATE, "NTE_BAD_HASH_STATE"},
    {NTE_NO_MEMORY, "NTE_NO_MEMORY"},
    {NTE_EXISTS, "NTE_EXISTS"},
    {NTE_DOUBLE_ENCRYPT, "NTE_DOUBLE_ENCRYPT"},
    {NTE_BAD_PROV_TYPE, "NTE_BAD_PROV_TYPE"},
    {NTE_BAD_KEYSET, "NTE_BAD_KEYSET"},
    {NTE_PROV_TYPE_NOT_DEF, "NTE_PROV_TYPE_NOT_DEF"},
    {NTE_PROV_TYPE_ENTRY_BAD, "NTE_PROV_TYPE_ENTRY_BAD"},
    {NTE_KEYSET_NOT_DEF, "NTE_KEYSET_NOT_DEF"},
    {NTE_KEYSET_ENTRY_BAD, "NTE_KEYSET_ENTRY_BAD"},
    {NTE_PROV_TYPE_NO_MATCH, "NTE_PROV_TYPE_NO_MATCH"},
    {NTE_SIGNATURE_FILE_BAD, "NTE_SIGNATURE_FILE_BAD"},
    {NTE_PROVIDER_DLL_FAIL, "NTE_PROVIDER_DLL_FAIL"},
    {NTE_PROV_DLL_NOT_FOUND, "NTE_PROV_DLL_NOT_FOUND"},
    {NTE_BAD_KEYSET_PARAM, "NTE_BAD_KEYSET_PARAM"},
    {NTE_FAIL, "NTE_FAIL"},
    {NTE_SILENT_CONTEXT, "NTE_SILENT_CONTEXT"},
};

}  // namespace

const char* CryptoHelper::GetErrorName(DWORD code) {
  for (const ErrorName& entry : kErrorNames) {
    if (static_cast<DWORD>(entry.code) == code) return entry.name;
  }
  return "unrecognized";
}

DWORD CryptoHelper::LogError(const char* call_name, HRESULT code) {
  const DWORD error = GetLastError();
  const char* const name = FAILED(code) ? "" : GetErrorName(error);
  const unsigned value = FAILED(code) ? static_cast<DWORD>(code) : error;

  char line[kLogLineSize];
  std::snprintf(line, sizeof line, "** CryptoHelper: %s returned %s (0x%x)\n", call_name, name, value);
  OutputDebugStringA(line);
  return error;
}

}  // namespace qiv
