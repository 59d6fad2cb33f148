// How a native fails. Inside the binding a failure is a C++ exception, so that whatever the native holds is
// given back on the way out; the native's frame then raises it in Java as a jexQivException.
#pragma once

#include <jni.h>

#include <new>
#include <optional>

#include "jexQiv.h"

namespace qiv::jni {

struct Failure {
  QivResultType status;
  std::optional<uint32_t> required_size = std::nullopt;
};

inline void Check(QivResultType status) {
  if (status != QIV_S_SUCCESS) throw Failure{status};
}

// Each takes the place of a pending exception, such as the error of a failed lookup. When the exception class
// or its constructor is missing, the VM's own error is left pending instead.
void ThrowQivException(JNIEnv* env, QivResultType status);
void ThrowQivExceptionWithSize(JNIEnv* env, QivResultType status, uint32_t required_size);

// The frame of every native. No C++ exception passes it; after a failure it returns zero.
template <typename Work>
auto RunNative(JNIEnv* env, const Work& work) noexcept {
  using Result = decltype(work());
  try {
    return work();
  } catch (const Failure& failure) {
    if (failure.required_size) {
      ThrowQivExceptionWithSize(env, failure.status, *failure.required_size);
    } else {
      ThrowQivException(env, failure.status);
    }
  } catch (const std::bad_alloc&) {
    ThrowQivException(env, QIV_E_MEMORY);
  } catch (...) {
    ThrowQivException(env, QIV_E_FAILURE);
  }
  return Result();
}

}  // namespace qiv::jni
