// Java's arrays, strings and pairs as the exported functions take them. What is null or cannot be read throws
// a Failure.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "jni/exceptions.h"
#include "util/wipe.h"

namespace qiv::jni {

// Two 16-bit values travel in one int: the first (x, width) in the low half, the second (y, height) above it.
constexpr uint16_t LowHalf(jint pair) {
  return static_cast<uint16_t>(pair);
}

constexpr uint16_t HighHalf(jint pair) {
  return static_cast<uint16_t>(pair >> 16);
}

// Holds the elements of an array; at the end they are copied back and released.
template <typename Array, typename Element, auto Get, auto Release>
class ArrayElements {
 public:
  ArrayElements(JNIEnv* env, Array array) : m_env(env), m_array(array) {
    if (!array) throw Failure{QIV_E_INVALID_PARAMS};
    m_size = env->GetArrayLength(array);
    m_elements = (env->*Get)(array, nullptr);
    if (!m_elements) throw Failure{QIV_E_INVALID_PARAMS};
  }
  ArrayElements(const ArrayElements&) = delete;
  ArrayElements& operator=(const ArrayElements&) = delete;
  ~ArrayElements() { (m_env->*Release)(m_array, m_elements, 0); }

  auto* data() const { return reinterpret_cast<std::make_unsigned_t<Element>*>(m_elements); }
  uint32_t size() const { return m_size; }

 private:
  JNIEnv* m_env;
  Array m_array;
  Element* m_elements;
  uint32_t m_size;
};

using ByteElements =
    ArrayElements<jbyteArray, jbyte, &JNIEnv::GetByteArrayElements, &JNIEnv::ReleaseByteArrayElements>;
using IntElements =
    ArrayElements<jintArray, jint, &JNIEnv::GetIntArrayElements, &JNIEnv::ReleaseIntArrayElements>;

// A string in modified UTF-8.
std::string ReadUtf8(JNIEnv* env, jstring text, QivResultType when_unreadable);

// The UTF-16 units of a string, and a terminator.
SecretVector<wchar_t> ReadUtf16(JNIEnv* env, jstring text, QivResultType when_unreadable);

jstring NewString(JNIEnv* env, std::wstring_view text);

}  // namespace qiv::jni
