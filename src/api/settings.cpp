#include "api/settings.h"

#include <windows.h>

#include "platform/handles.h"

namespace qiv {
namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\Arvex\\Services\\JEX";

// A value of any type counts, if it fits four bytes and is not negative.
uint32_t ReadSetting(const wchar_t* name, const char* line_when_missing) {
  UniqueRegKey key;
  int32_t value = 0;
  DWORD size = sizeof value;
  LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, Out(key));
  if (status == ERROR_SUCCESS) {
    status = RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  }
  if (status == ERROR_SUCCESS && value >= 0) return value;

  OutputDebugStringA(line_when_missing);
  return 0;
}

}  // namespace

void ReadSettings() {
  g_LogLevel = ReadSetting(L"JexQivLogLevel", "Log level not found in registry.\n");
  g_Features = ReadSetting(L"JexQivFeatures", "Features setting not found in registry.\n");
}

}  // namespace qiv
