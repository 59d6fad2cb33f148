/*
 * Raises a failure status in Java as an exception, with or without a required size; the two public
 * functions pick the constructor's signature and leave the JNI calls to Throw.
 */
#include "jni/exceptions.h"

namespace qiv::jni {
namespace {

constexpr char kExceptionClass[] = "com/arvex/host/jex/qiv/jexQivException";

void Throw(JNIEnv* env, const char* constructor_signature, auto... arguments) {
  // JNI lookups must not be made while an exception is pending.
  env->ExceptionClear();
  const jclass type = env->FindClass(kExceptionClass);
  if (!type) return;
  const jmethodID constructor = env->GetMethodID(type, "<init>", constructor_signature);
  if (!constructor) return;
  const jobject exception = env->NewObject(type, constructor, static_cast<jint>(arguments)...);
  if (exception) env->Throw(static_cast<jthrowable>(exception));
}

}  // namespace

void ThrowQivException(JNIEnv* env, QivResultType status) {
  Throw(env, "(I)V", status);
}

void ThrowQivExceptionWithSize(JNIEnv* env, QivResultType status, uint32_t required_size) {
  Throw(env, "(II)V", status, required_size);
}

}  // namespace qiv::jni
