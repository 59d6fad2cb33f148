#include "jni/jawt_library.h"

#include "platform/handles.h"

namespace qiv::jni {

SharedLibrary OpenJawtLibrary() {
  return UniqueModule(LoadLibraryW(L"jawt.dll"));
}

void* FindExport(const SharedLibrary& library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library.get()), name));
}

}  // namespace qiv::jni
