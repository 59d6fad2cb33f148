// Redirecting a module's imports to the simulator.
#pragma once

#include <windows.h>

namespace sim {

enum class ImportSet { Platform, Heap, Exports };

// A global of this type puts a function of the simulator in the place of an import:
//
//   const Redirect kFactory("CreateDXGIFactory", CreateFactory);
//
// The simulator's own imports are never redirected, so a replacement can call the real function.
class Redirect {
 public:
  template <typename Result, typename... Args>
  Redirect(const char* name, Result (*replacement)(Args...), ImportSet set = ImportSet::Platform)
      : Redirect(name, reinterpret_cast<void*>(replacement), set) {}

 private:
  Redirect(const char* name, void* replacement, ImportSet set);
};

void RedirectImports(HMODULE module, ImportSet set);

}  // namespace sim
