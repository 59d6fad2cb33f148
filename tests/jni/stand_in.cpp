// What the binding needs around it in a Linux JVM: exported functions that note their arguments and answer as
// StandIn.java tells them, and a loader for the JDK's real JAWT.

#include <dlfcn.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "StandIn.h"
#include "api/instances.h"
#include "jexQiv.h"
#include "jni/callbacks.h"
#include "jni/java_values.h"
#include "jni/jawt_library.h"
#include "support/hex.h"

namespace {

// Guards g_calls, since calls can be noted from more than one thread.
std::mutex g_callsLock;
std::string g_calls;

std::atomic<jint> g_answer;
std::atomic<uint64_t> g_newInstanceId = StandIn_INSTANCE;
std::atomic<bool> g_anyInstanceOpen;
std::mutex g_openSessionsLock;
std::set<uint32_t> g_openSessions;
std::atomic<bool> g_notifyWhileRegistering;
std::string g_jawtName = "libjawt.so";
// Weak, so that watching the library does not keep it loaded.
std::weak_ptr<void> g_jawt;

// Notes the call with its numbers in hex, then gives the answer that was set:
// Answer("CloseSession", 26) adds "CloseSession 1a", after "; " if a call was noted before it.
QivResultType Answer(const char* function, const auto&... arguments) {
  std::ostringstream call;
  call << function << std::hex;
  ((call << ' ' << arguments), ...);
  {
    const std::lock_guard lock(g_callsLock);
    g_calls += (g_calls.empty() ? "" : "; ") + call.str();
  }
  // Taking the answer puts success back, so a status set from Java applies to one call.
  const jint answer = g_answer.exchange(QIV_S_SUCCESS);
  // Thrown after the call was noted, so Java can still see that the library was reached.
  if (answer == StandIn_OUT_OF_MEMORY) throw std::bad_alloc();
  return QivResultType{static_cast<uint32_t>(answer)};
}

std::string Bytes(const void* data, size_t size) {
  return qiv::test::ToHex({static_cast<const uint8_t*>(data), size});
}

// A buffer's size, after "null/" when the buffer is missing.
std::string Room(const void* buffer, size_t size) {
  // The result of << on a temporary stream is still an ostringstream, which is what makes str()
  // available. A missing buffer of 16 gives "null/10".
  return (std::ostringstream() << (buffer ? "" : "null/") << std::hex << size).str();
}

// A point or a position.
template <typename Pair>
std::string Place(const Pair* pair) {
  if (!pair) return "null";
  // Fits any type with exactly two members; a point at (10, 20) becomes "a,14".
  const auto [x, y] = *pair;
  return (std::ostringstream() << std::hex << x << ',' << y).str();
}

// The first few units.
std::string Text(const wchar_t* text, size_t length) {
  if (!text) return "null";
  std::ostringstream units;
  // The view is bounded by the length, so the text needs no terminator. "AB" becomes "<41><42>".
  for (const wchar_t unit : std::wstring_view(text, length).substr(0, 4)) {
    units << std::hex << '<' << static_cast<uint32_t>(unit) << '>';
  }
  return units.str();
}

// Writes 1, 2, 3 as far as there is room.
template <typename T>
void Reply(T* buffer, uint32_t* size) {
  // The size is set to 3 even when less was written: room for 2 gets 1, 2 and a size of 3. With
  // room 0 the buffer is not touched, so it may be null.
  constexpr uint32_t kLength = 3;
  for (uint32_t i = 0; i < std::min(*size, kLength); ++i) buffer[i] = static_cast<T>(i + 1);
  *size = kLength;
}

auto OnNativeThread(const auto& work) {
  // The async policy forces a new thread, where the default could run the work on the calling one.
  // Waiting in get() keeps the references captured by the caller valid and passes on an exception.
  return std::async(std::launch::async, work).get();
}

}  // namespace

// ---- The controls ----------------------------------------------------------------------------------------

void Java_StandIn_answer(JNIEnv*, jclass, jint status) {
  g_answer = status;
}

void Java_StandIn_setNewInstanceId(JNIEnv*, jclass, jlong id) {
  g_newInstanceId = id;
}

void Java_StandIn_setAnyInstanceOpen(JNIEnv*, jclass, jboolean open) {
  g_anyInstanceOpen = open;
}

void Java_StandIn_setOpenSessions(JNIEnv* env, jclass, jintArray sessions) {
  // The elements are fetched before the lock is taken, so it is held just for the change of the
  // set.
  const qiv::jni::IntElements handles(env, sessions);
  const std::lock_guard lock(g_openSessionsLock);
  g_openSessions.clear();
  g_openSessions.insert(handles.data(), handles.data() + handles.size());
}

void Java_StandIn_setJawtLibrary(JNIEnv* env, jclass, jstring name) {
  g_jawtName = qiv::jni::ReadUtf8(env, name, QIV_E_FAILURE);
}

jboolean Java_StandIn_isJawtLoaded(JNIEnv*, jclass) {
  // True while somebody still holds the library that OpenJawtLibrary returned last.
  return !g_jawt.expired();
}

jstring Java_StandIn_takeCalls(JNIEnv* env, jclass) {
  const std::lock_guard lock(g_callsLock);
  // Read and emptied under one lock, so a call noted meanwhile is not lost but waits for the next
  // take.
  return env->NewStringUTF(std::exchange(g_calls, {}).c_str());
}

jboolean Java_StandIn_notify(JNIEnv*, jclass, jint session, jint flags, jint status) {
  const QivEventRecord event = {static_cast<uint32_t>(flags), StandIn_INSTANCE,
                                static_cast<uint32_t>(session), static_cast<uint32_t>(status), 0};
  // Runs the callback as the library would, from a thread that did not come from Java, and returns
  // its result. The record lives on this stack, which is fine because OnNativeThread waits.
  return OnNativeThread([&] { return qiv::jni::ProcessNotificationCallback(&event); });
}

void Java_StandIn_notifyWhileRegistering(JNIEnv*, jclass) {
  g_notifyWhileRegistering = true;
}

// ---- The loader ------------------------------------------------------------------------------------------

qiv::jni::SharedLibrary qiv::jni::OpenJawtLibrary() {
  void* handle = dlopen(g_jawtName.c_str(), RTLD_LAZY);
  if (!handle) return nullptr;
  // The deleter closes the library when its last holder lets go; the weak g_jawt does not count as
  // one.
  const SharedLibrary library(handle, dlclose);
  g_jawt = library;
  return library;
}

void* qiv::jni::FindExport(const SharedLibrary& library, const char* name) {
  return dlsym(library.get(), name);
}

// ---- The library -----------------------------------------------------------------------------------------

bool qiv::AnyAppletInstanceOpen() {
  return g_anyInstanceOpen;
}

bool qiv::IsSessionOpen(uint32_t handle) {
  const std::lock_guard lock(g_openSessionsLock);
  return g_openSessions.contains(handle);
}

QivResultType QIVGetVersion(QivVersion* version) {
  *version = {1, 2, 3, 4};
  return Answer("GetVersion");
}

// Like the real one, it returns the status it was asked about.
uint32_t QIVStatusToString(wchar_t* buffer, uint32_t room, uint32_t status) {
  // On success the return value is the status asked about, so a failure set from Java is reported
  // as this fixed code instead of its own value.
  if (Answer("StatusToString", room, status) != QIV_S_SUCCESS) return QIV_E_INVALID_PARAMS;
  // The copy returns how many units it wrote, which is where the terminator goes. Status 5 with
  // room 5 gives "Text" and the terminator; the room must be at least 1.
  buffer[(L"Text \u2116" + std::to_wstring(status)).copy(buffer, room - 1)] = L'\0';
  return status;
}

QivResultType QIVInit(uint32_t comms_config, const char* applet_id, uint64_t* id) {
  // The id is noted as it came in, before a new one is stored over it.
  const QivResultType status = Answer("Init", comms_config, applet_id ? applet_id : "null", *id);
  // As in the library, a new instance comes only with success or with the warning.
  const bool opened = status == QIV_S_SUCCESS || status == QIV_E_CREATED_NON_SHARED_SESSION;
  // An id other than 0 names an existing instance and is left alone.
  if (*id == 0 && opened) *id = g_newInstanceId;
  return status;
}

QivResultType QIVDeInit(uint64_t id) {
  return Answer("DeInit", id);
}

QivResultType QIVSendRecv(uint64_t id, uint32_t handle, uint16_t data_type, uint32_t in_size,
                          const uint8_t* in, uint32_t* out_size, uint8_t* out, int32_t command) {
  // The room is noted before Reply overwrites it with the reply's length. A missing input is noted
  // as "null/" and its size, which tells it apart from an empty one.
  const QivResultType status =
      Answer("SendRecv", id, handle, data_type, in ? Bytes(in, in_size) : Room(in, in_size),
             Room(out, *out_size), command);
  Reply(out, out_size);
  return status;
}

QivResultType QIVEstablishSession(const QivProps* props, uint32_t* session) {
  *session = StandIn_SESSION;
  // The unary plus passes a copy of the value instead of a reference to the member. The session
  // was set before this, so it is filled in even when the answer is an error.
  return Answer("EstablishSession", +props->WindowHandle, +props->WindowBackgroundColor,
                +props->AppletInstanceId);
}

QivResultType QIVCloseSession(uint32_t session) {
  return Answer("CloseSession", session);
}

QivResultType QIVRegisterEvents(uint32_t session, const uint32_t* mask, QivEventCallback callback,
                                uint64_t context) {
  // Fires once, before the registration has returned, so the binding must have the listener in
  // place before it calls here. As this waits for the callback, a lock held around the call and
  // needed by the callback would never be released.
  if (g_notifyWhileRegistering.exchange(false)) {
    const QivEventRecord event = {QIV_EVENT_SESSION_LOST, StandIn_INSTANCE, session, QIV_S_SUCCESS, context};
    OnNativeThread([&] { callback(&event); });
  }
  // The mask is read without a check, so the binding has to pass one.
  return Answer("RegisterEvents", session, *mask, context);
}

QivResultType QIVCreateStdImage(uint32_t session, const QivImagePosition* position,
                                QivCreateImageParameters* block, uint32_t length, uint64_t reserved1,
                                uint32_t reserved2) {
  // Notes the whole parameter block byte by byte, so a test sees its exact layout.
  return Answer("CreateStdImage", session, Place(position), Bytes(block, length), reserved1, reserved2);
}

QivResultType QIVSetStreamKey(uint32_t session, uint16_t length, const uint8_t* key) {
  return Answer("SetStreamKey", session, Bytes(key, length));
}

QivResultType QIVSubmitFrame(uint32_t session, uint32_t image, const QivImagePosition* position,
                             uint32_t size, const uint8_t* frame) {
  return Answer("SubmitFrame", session, image, Place(position), Bytes(frame, size));
}

QivResultType QIVRepaintImage(uint32_t session, uint32_t image) {
  return Answer("RepaintImage", session, image);
}

QivResultType QIVReleaseImage(uint32_t session, uint32_t image) {
  return Answer("ReleaseImage", session, image);
}

QivResultType QIVMouseDown(uint32_t session, uint32_t image, const QivPoint* point) {
  return Answer("MouseDown", session, image, Place(point));
}

QivResultType QIVMouseUp(uint32_t session, uint32_t image, const QivPoint* point) {
  return Answer("MouseUp", session, image, Place(point));
}

QivResultType QIVMouseUpEx(uint32_t session, uint32_t image, const QivPoint* point) {
  return Answer("MouseUpEx", session, image, Place(point));
}

QivResultType QIVClearInput(uint32_t session, uint32_t image) {
  return Answer("ClearInput", session, image);
}

QivResultType QIVSubmitInput(uint32_t session, uint32_t image, uint16_t length, const wchar_t* text) {
  // The length is noted in full, although Text shows no more than four units.
  return Answer("SubmitInput", session, image, length, Text(text, length));
}

QivResultType QIVSubmitInputAndGetResponse(uint32_t session, uint32_t image, uint32_t* size,
                                           uint8_t* response) {
  // Noted first, so the call shows the room that was offered and not the 3 that Reply stores.
  const QivResultType status = Answer("SubmitInputAndGetResponse", session, image, *size);
  Reply(response, size);
  return status;
}

QivResultType QIVGetImageElementIDs(uint32_t session, uint32_t image, uint32_t* ids, uint32_t* count,
                                    uint32_t flags) {
  const QivResultType status = Answer("GetImageElementIDs", session, image, *count, flags);
  // Counts in elements, not bytes: room for 8 ids receives 1, 2, 3 and a count of 3.
  Reply(ids, count);
  return status;
}
