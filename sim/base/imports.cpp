#include "sim/base/imports.h"

#include <map>
#include <string_view>
#include <utility>

#include "sim/base/simulator.h"
#include "sim/base/state.h"

namespace sim {
namespace {

struct Replacements : std::map<std::pair<ImportSet, std::string_view>, void*> {};

template <typename T>
T* At(HMODULE module, ULONGLONG offset) {
  return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

void Patch(ULONGLONG& slot, void* target) {
  DWORD protection = 0;
  VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &protection);
  slot = reinterpret_cast<ULONGLONG>(target);
  VirtualProtect(&slot, sizeof slot, protection, &protection);
}

}  // namespace

Redirect::Redirect(const char* name, void* replacement, ImportSet set) {
  if (!Immortal<Replacements>().emplace(std::pair(set, name), replacement).second) {
    FatalAppExitA(0, (std::string("The simulator has two replacements for ") + name).c_str());
  }
}

void RedirectImports(HMODULE module, ImportSet set) {
  const Replacements& replacements = Immortal<Replacements>();
  const auto* headers = At<IMAGE_NT_HEADERS>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
  const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;

  for (const auto* library = At<IMAGE_IMPORT_DESCRIPTOR>(module, imports); library->Name != 0; ++library) {
    const auto* names = At<ULONGLONG>(module, library->OriginalFirstThunk);
    auto* slots = At<ULONGLONG>(module, library->FirstThunk);
    for (size_t i = 0; names[i] != 0; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL(names[i])) continue;
      const auto* name = reinterpret_cast<const char*>(At<IMAGE_IMPORT_BY_NAME>(module, names[i])->Name);
      const auto found = replacements.find({set, name});
      if (found != replacements.end()) Patch(slots[i], found->second);
    }
  }
}

}  // namespace sim
