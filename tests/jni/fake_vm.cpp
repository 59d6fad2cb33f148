#include "jni/fake_vm.h"

namespace qiv::test {
namespace {

// A field's id is the address of its value.
template <typename Value>
Value GetField(JNIEnv*, jobject, jfieldID field) {
  return static_cast<Value>(*reinterpret_cast<jint*>(field));
}

}  // namespace

FakeVm::FakeVm() : JNIEnv{&m_envTable}, JavaVM{&m_vmTable} {
  ServeValues();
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
    return reinterpret_cast<jmethodID>(type);
  };
  m_envTable.GetFieldID = [](JNIEnv*, jclass type, const char* name, const char*) {
    auto& fields = static_cast<JavaObject*>(type)->fields;
    return fields.contains(name) ? reinterpret_cast<jfieldID>(&fields[name]) : nullptr;
  };
  m_envTable.GetByteField = GetField<jbyte>;
  m_envTable.GetIntField = GetField<jint>;
}

void FakeVm::ServeExceptions() {
  m_envTable.FindClass = [](JNIEnv* env, const char*) -> jclass {
    return &static_cast<FakeVm*>(env)->m_exception;
  };
  m_envTable.NewObjectV = [](JNIEnv*, jclass type, jmethodID, va_list arguments) -> jobject {
    static_cast<JavaObject*>(type)->fields["status"] = va_arg(arguments, jint);
    return type;
  };
  m_envTable.Throw = [](JNIEnv* env, jthrowable) {
    auto& vm = *static_cast<FakeVm*>(env);
    vm.m_raised = vm.m_exception.fields["status"];
    return JNI_OK;
  };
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
    static_cast<JavaListener*>(listener)->notification.set_value(
        {va_arg(arguments, jlong), va_arg(arguments, jint), va_arg(arguments, jint),
         va_arg(arguments, jint)});
    return JNI_TRUE;
  };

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
