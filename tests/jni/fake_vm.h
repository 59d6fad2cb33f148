// As much of a Java VM as entering a PIN takes: two function tables over C++ objects.
#pragma once

#include <jni.h>

#include <atomic>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qiv::test {

// An object with these byte and int fields. It is its own class.
struct JavaObject : _jclass {
  std::map<std::string, jint> fields;
};

struct JavaString : _jstring {
  std::string text;
};

// Its elements are lent as a copy, as a VM that moves its objects lends them, and come back on release.
struct JavaByteArray : _jbyteArray {
  std::vector<jbyte> bytes;
};

struct Notification {
  jlong instance;
  jint session;
  jint flags;
  jint status;

  bool operator==(const Notification&) const = default;
};

// An object whose processNotification may be called once.
struct JavaListener : JavaObject {
  std::promise<Notification> notification;
};

// It serves as the JNIEnv of every thread.
class FakeVm : public JNIEnv, private JavaVM {
 public:
  FakeVm();

  // The status of the jexQivException that was raised since the last call.
  std::optional<jint> TakeRaised() { return std::exchange(m_raised, std::nullopt); }

  int GlobalReferences() const { return m_globalReferences; }
  int AttachedThreads() const { return m_attachedThreads; }
  // The arrays whose elements have been taken and not yet released.
  size_t LentArrays() const { return m_lent.size(); }

 private:
  void ServeValues();
  void ServeArrays();
  void ServeExceptions();
  void ServeCallbacks();

  JNINativeInterface_ m_envTable{};
  JNIInvokeInterface_ m_vmTable{};
  JavaObject m_exception;
  std::optional<jint> m_raised;
  std::map<jbyte*, JavaByteArray*> m_lent;
  std::atomic<int> m_globalReferences;
  std::atomic<int> m_attachedThreads;
};

}  // namespace qiv::test
