#include "applet/kyh_location.h"

#include <windows.h>

#include <array>
#include <vector>

#include "platform/handles.h"

namespace qiv {
namespace {

constexpr wchar_t kServiceKey[] = L"SYSTEM\\CurrentControlSet\\Services\\kyh_service\\";
constexpr wchar_t kLoaderKey[] = L"Software\\Arvex\\Services\\OVK";
constexpr wchar_t kFolderValue[] = L"FILELOCALE";

constexpr size_t kMaxSubkeyPathLength = 259;
constexpr DWORD kExpandedFolderCapacity = 4096;
constexpr uint32_t kLoaderFolderCapacity = 256;

constexpr int32_t kDone = 0;
constexpr int32_t kFailed = -1;

UniqueRegKey OpenKey(const wchar_t* path) {
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key);
  return UniqueRegKey(status == ERROR_SUCCESS ? key : nullptr);
}

struct KeyInfo {
  DWORD subkeys = 0;
  DWORD values = 0;
  DWORD longest_value_name = 0;  // in characters
  DWORD longest_value_data = 0;  // in bytes
};

// A key that cannot be queried counts as an empty one.
KeyInfo QueryKey(HKEY key) {
  KeyInfo info;
  const LSTATUS status =
      RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &info.subkeys, nullptr, nullptr, &info.values,
                       &info.longest_value_name, &info.longest_value_data, nullptr, nullptr);
  return status == ERROR_SUCCESS ? info : KeyInfo{};
}

// The registry does not promise that a text is terminated.
std::wstring_view TextWithin(const wchar_t* data, DWORD size_in_bytes) {
  const std::wstring_view all(data, size_in_bytes / sizeof(wchar_t));
  return all.substr(0, all.find(L'\0'));
}

// Nothing when the key has no such value, or one without data.
std::optional<std::wstring> FindValue(HKEY key, std::wstring_view wanted_name) {
  const KeyInfo info = QueryKey(key);
  std::vector<wchar_t> name(size_t{info.longest_value_name} + 1);
  std::vector<wchar_t> data(info.longest_value_data / sizeof(wchar_t) + 1);

  for (DWORD index = 0; index < info.values; ++index) {
    DWORD name_length = info.longest_value_name + 1;
    DWORD data_size = info.longest_value_data + 1;
    const LSTATUS status = RegEnumValueW(key, index, name.data(), &name_length, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(data.data()), &data_size);
    if (status != ERROR_SUCCESS || name_length == 0 || data_size == 0) continue;
    if (std::wstring_view(name.data(), name_length) == wanted_name) {
      return std::wstring(TextWithin(data.data(), data_size));
    }
  }
  return std::nullopt;
}

std::optional<std::wstring> Expand(const std::wstring& folder) {
  std::array<wchar_t, kExpandedFolderCapacity> expanded{};
  const DWORD needed = ExpandEnvironmentStringsW(folder.c_str(), expanded.data(), kExpandedFolderCapacity);
  if (needed == 0 || needed > kExpandedFolderCapacity) return std::nullopt;
  return expanded.data();
}

std::wstring LoaderFolder() {
  std::array<wchar_t, kLoaderFolderCapacity> folder{};
  uint32_t size = sizeof folder;
  if (ReadOvkFileLocale(folder.data(), &size) != kDone) return {};

  uint32_t capacity = kLoaderFolderCapacity;
  NormalizeInstallPath(folder.data(), &capacity);
  return folder.data();
}

}  // namespace

std::optional<std::wstring> FindKyhFolder() {
  const std::wstring service_folder = GetKyhFileLocale();
  return service_folder.empty() ? LoaderFolder() : Expand(service_folder);
}

std::wstring GetKyhFileLocale() {
  std::wstring folder = FindRegValueString(kServiceKey, kFolderValue);
  if (!folder.empty()) return folder;

  const std::wstring subkey = FindKyhServiceSubkey(kFolderValue);
  return subkey.empty() ? std::wstring() : FindRegValueString(subkey, kFolderValue);
}

std::wstring FindRegValueString(const std::wstring& key_path, std::wstring_view value_name) {
  const UniqueRegKey key = OpenKey(key_path.c_str());
  return key ? FindValue(key.get(), value_name).value_or(L"") : std::wstring();
}

std::wstring FindKyhServiceSubkey(std::wstring_view value_name) {
  const UniqueRegKey service = OpenKey(kServiceKey);
  if (!service) return {};

  const DWORD count = QueryKey(service.get()).subkeys;
  for (DWORD index = 0; index < count; ++index) {
    std::array<wchar_t, MAX_PATH> name{};
    DWORD length = MAX_PATH;
    const LSTATUS status =
        RegEnumKeyExW(service.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return {};

    std::wstring path = std::wstring(kServiceKey) + name.data();
    if (path.size() > kMaxSubkeyPathLength) continue;

    const UniqueRegKey subkey = OpenKey(path.c_str());
    if (!subkey) return {};
    if (FindValue(subkey.get(), value_name)) return path;
  }
  return {};
}

int32_t ReadOvkFileLocale(wchar_t* buffer, uint32_t* size) {
  if (!buffer || !size) return kFailed;
  const UniqueRegKey key = OpenKey(kLoaderKey);
  if (!key) return kFailed;

  DWORD type = REG_NONE;
  DWORD returned = *size;
  const LSTATUS status =
      RegQueryValueExW(key.get(), kFolderValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &returned);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return kFailed;

  const size_t length = TextWithin(buffer, returned).size();
  if (length >= *size / sizeof(wchar_t)) return kFailed;  // no room for the terminator
  buffer[length] = L'\0';
  *size = static_cast<uint32_t>(length);
  return kDone;
}

int32_t NormalizeInstallPath(wchar_t* buffer, uint32_t* capacity) {
  constexpr std::wstring_view kTrailing = L" \t\f\v\n\r\\";
  constexpr std::wstring_view kPrograms32 = L"Program Files (x86)\\";
  constexpr std::wstring_view kPrograms = L"Program Files\\";
  if (!buffer || !capacity) return kFailed;

  std::wstring path = buffer;
  while (!path.empty() && kTrailing.find(path.back()) != kTrailing.npos) path.pop_back();
  if (const size_t at = path.find(kPrograms32); at != path.npos) {
    path.replace(at, kPrograms32.size(), kPrograms);
  }

  if (*capacity > 0) buffer[path.copy(buffer, *capacity - 1)] = L'\0';
  *capacity = static_cast<uint32_t>(path.size());
  return kDone;
}

}  // namespace qiv
