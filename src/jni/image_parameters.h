// The parameter block of a standard image, made from the fields of a Java object.
#pragma once

#include <jni.h>

#include <cstdint>
#include <vector>

namespace qiv::jni {

// A QivCreateImageParameters followed by the whole logo array. Fails with QIV_E_INVALID_PARAMS when the
// object, one of its fields or a needed logo is missing, and with QIV_E_INSUFFICIENT_BUFFER_SIZE when the
// array is shorter than the logo.
std::vector<uint8_t> PackImageParameters(JNIEnv* env, jobject parameters);

}  // namespace qiv::jni
