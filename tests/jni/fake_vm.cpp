/*
 * Serves the JNI calls of the natives from plain C++ objects, by filling the function tables of a
 * JNIEnv and a JavaVM with lambdas. References are the addresses of those objects, which the
 * lambdas cast back to the type they expect. The raised status, the lent arrays and the reference
 * and thread counts sit in FakeVm, reached by casting the env or VM pointer. A table entry that is
 * not set here stays null, so a native that starts to use another JNI function needs it added
 * first.
 */
#include "jni/fake_vm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qiv::test {
namespace {

// A field's id is the address of its value.
template <typename Value>
Value GetField(JNIEnv*, jobject, jfieldID field) {
  // The map holds every field as a jint, so a byte field is read whole and then narrowed.
  return static_cast<Value>(*reinterpret_cast<jint*>(field));
}

}  // namespace

// The bases are built before the tables and take just their addresses; the body fills the tables
// once they exist.
FakeVm::FakeVm() : JNIEnv{&m_envTable}, JavaVM{&m_vmTable} {
  ServeValues();
  ServeArrays();
  ServeExceptions();
  ServeCallbacks();
}

void FakeVm::ServeValues() {
  m_envTable.GetStringUTFChars = [](JNIEnv*, jstring string, jboolean*) {
    return static_cast<JavaString*>(string)->text.c_str();
  };
  m_envTable.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {};

  m_envTable.GetObjectClass = [](JNIEnv*, jobject object) { return static_cast<jclass>(object); };
  m_envTable.GetMethodID = [](JNIEnv*, jclass type, const char*, const char*) {
    // Any name and signature are accepted: the id merely has to be non-null.
    return reinterpret_cast<jmethodID>(type);
  };
  m_envTable.GetFieldID = [](JNIEnv*, jclass type, const char* name, const char*) {
    auto& fields = static_cast<JavaObject*>(type)->fields;
    // The check comes first because operator[] would add a missing field. Map nodes do not move,
    // so an id stays valid when fields are added later.
    return fields.contains(name) ? reinterpret_cast<jfieldID>(&fields[name]) : nullptr;
  };
  m_envTable.GetByteField = GetField<jbyte>;
  m_envTable.GetIntField = GetField<jint>;
}

void FakeVm::ServeArrays() {
  m_envTable.GetArrayLength = [](JNIEnv*, jarray array) {
    return static_cast<jsize>(static_cast<JavaByteArray*>(array)->bytes.size());
  };
  // Even an empty array lends a block of its own.
  m_envTable.GetByteArrayElements = [](JNIEnv* env, jbyteArray array, jboolean* is_copy) {
    auto& bytes = static_cast<JavaByteArray*>(array)->bytes;
    auto* elements = new jbyte[std::max<size_t>(bytes.size(), 1)];
    std::ranges::copy(bytes, elements);
    static_cast<FakeVm*>(env)->m_lent[elements] = static_cast<JavaByteArray*>(array);
    if (is_copy) *is_copy = JNI_TRUE;
    return elements;
  };
  m_envTable.ReleaseByteArrayElements = [](JNIEnv* env, jbyteArray array, jbyte* elements, jint mode) {
    auto& lent = static_cast<FakeVm*>(env)->m_lent;
    const auto entry = lent.find(elements);
    // A wrong release leaves its entry in m_lent, so LentArrays shows it as well.
    if (entry == lent.end() || entry->second != array) {
      ADD_FAILURE() << "elements released that this array did not lend";
      return;
    }
    auto& bytes = static_cast<JavaByteArray*>(array)->bytes;
    // Mode 0 copies back and frees, JNI_ABORT frees without copying, and JNI_COMMIT copies but
    // leaves the elements lent.
    if (mode != JNI_ABORT) std::copy_n(elements, bytes.size(), bytes.begin());
    if (mode == JNI_COMMIT) return;
    lent.erase(entry);
    delete[] elements;
  };
}

void FakeVm::ServeExceptions() {
  m_envTable.FindClass = [](JNIEnv* env, const char*) -> jclass {
    return &static_cast<FakeVm*>(env)->m_exception;
  };
  m_envTable.NewObjectV = [](JNIEnv*, jclass type, jmethodID, va_list arguments) -> jobject {
    // There is one exception object for the whole VM: creating an exception stores its status
    // there, and Throw reads it from there.
    static_cast<JavaObject*>(type)->fields["status"] = va_arg(arguments, jint);
    return type;
  };
  m_envTable.Throw = [](JNIEnv* env, jthrowable) {
    auto& vm = *static_cast<FakeVm*>(env);
    vm.m_raised = vm.m_exception.fields["status"];
    return JNI_OK;
  };
  // Stays false even after Throw, so a raised status is seen through TakeRaised alone.
  m_envTable.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
  m_envTable.ExceptionClear = [](JNIEnv*) {};
}

void FakeVm::ServeCallbacks() {
  m_envTable.GetJavaVM = [](JNIEnv* env, JavaVM** vm) {
    *vm = static_cast<FakeVm*>(env);
    return JNI_OK;
  };
  m_envTable.NewGlobalRef = [](JNIEnv* env, jobject object) {
    ++static_cast<FakeVm*>(env)->m_globalReferences;
    return object;
  };
  m_envTable.DeleteGlobalRef = [](JNIEnv* env, jobject) { --static_cast<FakeVm*>(env)->m_globalReferences; };
  m_envTable.CallBooleanMethodV = [](JNIEnv*, jobject listener, jmethodID, va_list arguments) -> jboolean {
    // Braces guarantee that the arguments are read from left to right, in the order of the
    // Notification's members. A second call would throw, since a promise takes one value.
    static_cast<JavaListener*>(listener)->notification.set_value(
        {va_arg(arguments, jlong), va_arg(arguments, jint), va_arg(arguments, jint),
         va_arg(arguments, jint)});
    return JNI_TRUE;
  };

  // Goes down to FakeVm and up again because its two bases lie at different addresses; the VM
  // pointer itself would be a wrong JNIEnv.
  m_vmTable.GetEnv = [](JavaVM* vm, void** env, jint) {
    *env = static_cast<JNIEnv*>(static_cast<FakeVm*>(vm));
    return JNI_OK;
  };
  m_vmTable.AttachCurrentThread = [](JavaVM* vm, void** env, void*) {
    ++static_cast<FakeVm*>(vm)->m_attachedThreads;
    return vm->GetEnv(env, JNI_VERSION_1_2);
  };
  m_vmTable.DetachCurrentThread = [](JavaVM* vm) {
    --static_cast<FakeVm*>(vm)->m_attachedThreads;
    return JNI_OK;
  };
}

}  // namespace qiv::test
