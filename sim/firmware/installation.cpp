// Registering KYH64.dll as the host service's installer would.

#include <array>
#include <stdexcept>

#include "sim/firmware/firmware.h"

namespace sim {
namespace {

constexpr wchar_t kFolderValue[] = L"FILELOCALE";

const wchar_t* KeyOf(RegistryPlace place) {
  switch (place) {
    case RegistryPlace::Service:
      return L"SYSTEM\\CurrentControlSet\\Services\\kyh_service";
    case RegistryPlace::ServiceSubkey:
      return L"SYSTEM\\CurrentControlSet\\Services\\kyh_service\\Parameters";
    case RegistryPlace::Loader:
      break;
  }
  return L"Software\\Arvex\\Services\\OVK";
}

}  // namespace

std::wstring HostLibraryFolder() {
  std::array<wchar_t, 4096> path{};
  GetModuleFileNameW(GetModuleHandleW(L"QivSim64.dll"), path.data(), DWORD{path.size()});
  const std::wstring simulator = path.data();
  return simulator.substr(0, simulator.rfind(L'\\')) + L"\\host_service";
}

void InstallHostLibrary(RegistryPlace place, const std::wstring& folder) {
  RemoveHostLibrary();
  const auto size = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
  if (RegSetKeyValueW(HKEY_LOCAL_MACHINE, KeyOf(place), kFolderValue, REG_SZ, folder.c_str(), size) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("the host library could not be registered");
  }
}

void RemoveHostLibrary() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyOf(RegistryPlace::Service));
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, KeyOf(RegistryPlace::Loader));
}

}  // namespace sim
