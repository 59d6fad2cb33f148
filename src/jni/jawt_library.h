// The system's loader, which is all that the binding needs of Windows.
#pragma once

#include <memory>

namespace qiv::jni {

// A loaded library; it is freed with the last copy.
using SharedLibrary = std::shared_ptr<void>;

// Each gives null when there is none.
SharedLibrary OpenJawtLibrary();
void* FindExport(const SharedLibrary& library, const char* name);

}  // namespace qiv::jni
