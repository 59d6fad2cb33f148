#include "jni/callbacks.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "api/instances.h"
#include "jni/exceptions.h"
#include "jni/undestroyed.h"

namespace qiv::jni {
namespace {

// A callback object and the VM it lives in.
class JniCallbackContext {
 public:
  JniCallbackContext(JNIEnv* env, jobject callback) {
    if (env->GetJavaVM(&m_vm) != JNI_OK) throw Failure{QIV_E_REGISTER_EVENT_FAIL};
    m_callback = env->NewGlobalRef(callback);
    if (!m_callback) throw Failure{QIV_E_MEMORY};
  }
  JniCallbackContext(const JniCallbackContext&) = delete;
  JniCallbackContext& operator=(const JniCallbackContext&) = delete;

  // Only a thread that is attached to the VM can delete the reference.
  ~JniCallbackContext() {
    void* env;
    if (m_vm->GetEnv(&env, JNI_VERSION_1_2) == JNI_OK) static_cast<JNIEnv*>(env)->DeleteGlobalRef(m_callback);
  }

  JavaVM* Vm() const { return m_vm; }
  jobject Callback() const { return m_callback; }

 private:
  JavaVM* m_vm;
  jobject m_callback;
};

using SharedContext = std::shared_ptr<const JniCallbackContext>;

// The records by session handle. The lock is never held during a call into the VM or the library: a record
// that leaves the map is handed to the caller, and ends there.
class CallbackMap {
 public:
  using Records = std::map<uint32_t, SharedContext>;

  SharedContext Find(uint32_t handle) {
    const std::lock_guard lock(m_lock);
    const auto entry = m_records.find(handle);
    return entry != m_records.end() ? entry->second : nullptr;
  }

  void AddIfAbsent(uint32_t handle, const SharedContext& record) {
    const std::lock_guard lock(m_lock);
    m_records.try_emplace(handle, record);
  }

  SharedContext Replace(uint32_t handle, SharedContext record) {
    const std::lock_guard lock(m_lock);
    m_records[handle].swap(record);
    return record;
  }

  void RemoveIfStored(uint32_t handle, const SharedContext& record) {
    const std::lock_guard lock(m_lock);
    const auto entry = m_records.find(handle);
    if (entry != m_records.end() && entry->second == record) m_records.erase(entry);
  }

  Records::node_type Take(uint32_t handle) {
    const std::lock_guard lock(m_lock);
    return m_records.extract(handle);
  }

  Records Copy() {
    const std::lock_guard lock(m_lock);
    return m_records;
  }

 private:
  std::mutex m_lock;
  Records m_records;
};

Undestroyed<CallbackMap> g_JniCallbackMap;

class AttachedThread {
 public:
  explicit AttachedThread(JavaVM* vm) : m_vm(vm) {
    void* env;
    if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) m_env = static_cast<JNIEnv*>(env);
  }
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;
  ~AttachedThread() {
    if (m_env) m_vm->DetachCurrentThread();
  }

  // Null when the VM refused the thread.
  JNIEnv* Env() const { return m_env; }

 private:
  JavaVM* m_vm;
  JNIEnv* m_env = nullptr;
};

jmethodID FindProcessNotification(JNIEnv* env, jobject callback) {
  const jclass type = env->GetObjectClass(callback);
  return type ? env->GetMethodID(type, "processNotification", "(JIII)Z") : nullptr;
}

// Takes over the caller's share in the record: should it be the last, it must end before the thread detaches.
bool Notify(JNIEnv* env, SharedContext record, const QivEventRecord& event) {
  const jmethodID method = FindProcessNotification(env, record->Callback());
  env->ExceptionClear();
  if (!method) return false;

  const jboolean answer =
      env->CallBooleanMethod(record->Callback(), method, static_cast<jlong>(event.AppletInstanceId),
                             static_cast<jint>(event.SessionHandle), static_cast<jint>(event.EventFlags),
                             static_cast<jint>(event.Status));
  if (!env->ExceptionCheck()) return answer;
  env->ExceptionDescribe();
  env->ExceptionClear();
  return false;
}

void OnSessionEvent(const QivEventRecord* event) {
  ProcessNotificationCallback(event);
}

}  // namespace

void RegisterCallback(JNIEnv* env, uint32_t session_handle, uint32_t event_mask, jobject callback) {
  if (!callback || !FindProcessNotification(env, callback)) throw Failure{QIV_E_INVALID_PARAMS};

  // The monitor reports only once, and may do so before QIVRegisterEvents returns: the record goes in first.
  const auto record = std::make_shared<const JniCallbackContext>(env, callback);
  g_JniCallbackMap.value.AddIfAbsent(session_handle, record);

  const QivResultType status = QIVRegisterEvents(session_handle, &event_mask, OnSessionEvent, 0);
  if (status != QIV_S_SUCCESS) {
    g_JniCallbackMap.value.RemoveIfStored(session_handle, record);
    throw Failure{status};
  }
  g_JniCallbackMap.value.Replace(session_handle, record);
}

void ReleaseCallback(uint32_t session_handle) {
  g_JniCallbackMap.value.Take(session_handle);
}

void ReleaseCallbacksOfClosedSessions() {
  // Asking the library takes its lock, which is never taken while the map's lock is held. The copy keeps what
  // it removes until the map's lock is free again.
  const CallbackMap::Records records = g_JniCallbackMap.value.Copy();
  for (const auto& [handle, record] : records) {
    if (!IsSessionOpen(handle)) g_JniCallbackMap.value.RemoveIfStored(handle, record);
  }
}

bool ProcessNotificationCallback(const QivEventRecord* event) noexcept {
  if (!event) return false;
  SharedContext record = g_JniCallbackMap.value.Find(event->SessionHandle);
  if (!record) return true;

  const AttachedThread thread(record->Vm());
  if (!thread.Env()) return true;
  return Notify(thread.Env(), std::move(record), *event);
}

}  // namespace qiv::jni
