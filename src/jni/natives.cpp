// The native methods of the Java class com.arvex.host.jex.qiv.jexQiv. Each converts its arguments, calls the
// exported function of the same name, and raises a jexQivException for any status but QIV_S_SUCCESS, unless a
// comment says otherwise.

#include <jni.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "jexQiv.h"
#include "jni/awt.h"
#include "jni/callbacks.h"
#include "jni/exceptions.h"
#include "jni/image_parameters.h"
#include "jni/java_values.h"

using namespace qiv::jni;

namespace {

// A position as Java passes it: a pair, or -1 for none.
class OptionalPosition {
 public:
  explicit OptionalPosition(jint pair) : m_given(pair != -1), m_position{LowHalf(pair), HighHalf(pair)} {}

  const QivImagePosition* Get() const { return m_given ? &m_position : nullptr; }

 private:
  bool m_given;
  QivImagePosition m_position;
};

// A byte array that may be empty. The exported functions take a null pointer and size 0 for no buffer, and
// refuse any other pointer with size 0: so an empty array lends no elements and passes a null pointer.
class OptionalBytes {
 public:
  OptionalBytes(JNIEnv* env, jbyteArray array) {
    if (!array) throw Failure{QIV_E_INVALID_PARAMS};
    if (env->GetArrayLength(array) != 0) m_bytes.emplace(env, array);
  }

  uint8_t* data() const { return m_bytes ? m_bytes->data() : nullptr; }
  uint32_t size() const { return m_bytes ? m_bytes->size() : 0; }

 private:
  std::optional<ByteElements> m_bytes;
};

QivResultType CallWithPoint(auto mouse_function, jint session_handle, jint image_id, jint pair) {
  const QivPoint point = {LowHalf(pair), HighHalf(pair)};
  return mouse_function(session_handle, image_id, &point);
}

jint CheckValidMouseInput(QivResultType status) {
  if (status != QIV_E_VALID_MOUSE_INPUT) throw Failure{status};
  return status;
}

void DeInit(jlong applet_instance_id) {
  const QivResultType status = QIVDeInit(applet_instance_id);
  ReleaseCallbacksOfClosedSessions();
  UnloadJawtAfterLastInstance();
  Check(status);
}

}  // namespace

// Has C++ linkage: it is exported under its decorated name only, so no VM binds it.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVSetTestParams(JNIEnv* env, jobject, jintArray params) {
  return RunNative(env, [&] {
    const IntElements elements(env, params);
    return 0;
  });
}

extern "C" {

// ---- The library and its applet instances ----------------------------------------------------------------

jint JNI_OnLoad(JavaVM*, void*) {
  return JNI_VERSION_1_2;
}

void JNI_OnUnload(JavaVM*, void*) {}

// The four bytes of the version, with the major number lowest.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVGetVersion(JNIEnv* env, jobject) {
  return RunNative(env, [] {
    QivVersion version{};
    Check(QIVGetVersion(&version));
    return std::bit_cast<jint>(version);
  });
}

jstring Java_com_arvex_host_jex_qiv_jexQiv_QIVStatusToString(JNIEnv* env, jobject, jint status) {
  constexpr uint32_t kTextRoom = 128;

  return RunNative(env, [&] {
    // The export answers with the status it was asked about, so only the lack of a text shows a failure.
    std::array<wchar_t, kTextRoom> text{};
    QIVStatusToString(text.data(), kTextRoom, status);
    if (text.front() == L'\0') throw Failure{QIV_E_INVALID_PARAMS};
    return NewString(env, text.data());
  });
}

// Opens a new instance and returns its id. A status that comes with an instance, as
// QIV_E_CREATED_NON_SHARED_SESSION does, is raised too; since the exception cannot name the instance, it is
// closed first, and what closing it answers does not replace the status.
jlong Java_com_arvex_host_jex_qiv_jexQiv_QIVInit__ILjava_lang_String_2(JNIEnv* env, jobject,
                                                                       jint comms_config, jstring applet_id) {
  return RunNative(env, [&]() -> jlong {
    const auto keep_loaded = LoadJawt();
    const std::string name = ReadUtf8(env, applet_id, QIV_E_INVALID_APP_NAME);
    uint64_t id = 0;
    const QivResultType status = QIVInit(comms_config, name.c_str(), &id);
    if (status != QIV_S_SUCCESS && id != 0) QIVDeInit(id);
    Check(status);
    if (id == 0) throw Failure{QIV_E_INIT_FAILED};
    return id;
  });
}

// Attaches to an existing instance and returns 0.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVInit__IJ(JNIEnv* env, jobject, jint comms_config,
                                                    jlong applet_instance_id) {
  return RunNative(env, [&]() -> jint {
    const auto keep_loaded = LoadJawt();
    uint64_t id = applet_instance_id;
    Check(QIVInit(comms_config, nullptr, &id));
    return QIV_S_SUCCESS;
  });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__(JNIEnv* env, jobject) {
  RunNative(env, [] { DeInit(0); });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(JNIEnv* env, jobject, jlong applet_instance_id) {
  RunNative(env, [&] { DeInit(applet_instance_id); });
}

// Returns the length of the reply.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVSendRecv(JNIEnv* env, jobject, jlong applet_instance_id,
                                                    jint handle, jshort data_type, jbyteArray in,
                                                    jbyteArray out, jint command_id) {
  return RunNative(env, [&]() -> jint {
    // The reply is copied back last, so that it survives when one array serves as both.
    const OptionalBytes reply(env, out);
    const OptionalBytes message(env, in);
    uint32_t size = reply.size();
    Check(QIVSendRecv(applet_instance_id, handle, data_type, message.size(), message.data(), &size,
                      reply.data(), command_id));
    return size;
  });
}

// ---- Sessions --------------------------------------------------------------------------------------------

// Returns the session's handle, also with QIV_E_IMAGE_SPANNING_DISPLAYS.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVEstablishSession(JNIEnv* env, jobject, jobject component,
                                                            jint background_color, jlong applet_instance_id) {
  return RunNative(env, [&]() -> jint {
    const QivProps props = {.WindowHandle = WindowOfComponent(env, component),
                            .WindowBackgroundColor = static_cast<uint32_t>(background_color),
                            .AppletInstanceId = static_cast<uint64_t>(applet_instance_id)};
    uint32_t session_handle = 0;
    const QivResultType status = QIVEstablishSession(&props, &session_handle);
    if (status != QIV_E_IMAGE_SPANNING_DISPLAYS) Check(status);
    return session_handle;
  });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVCloseSession(JNIEnv* env, jobject, jint session_handle) {
  RunNative(env, [&] {
    const QivResultType status = QIVCloseSession(session_handle);
    ReleaseCallback(session_handle);
    Check(status);
  });
}

// The registration ends only with its session.
void Java_com_arvex_host_jex_qiv_jexQiv_QIVRegisterEvents(JNIEnv* env, jobject, jint session_handle,
                                                          jint event_mask, jobject callback) {
  RunNative(env, [&] { RegisterCallback(env, session_handle, event_mask, callback); });
}

// ---- Images ----------------------------------------------------------------------------------------------

void Java_com_arvex_host_jex_qiv_jexQiv_QIVCreateStdImage(JNIEnv* env, jobject, jint session_handle,
                                                          jint position, jobject parameters) {
  RunNative(env, [&] {
    std::vector<uint8_t> block = PackImageParameters(env, parameters);
    Check(QIVCreateStdImage(session_handle, OptionalPosition(position).Get(),
                            reinterpret_cast<QivCreateImageParameters*>(block.data()),
                            static_cast<uint32_t>(block.size()), 0, 0));
  });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVSetStreamKey(JNIEnv* env, jobject, jint session_handle,
                                                        jshort key_length, jbyteArray key) {
  RunNative(env, [&] {
    const ByteElements bytes(env, key);
    const uint16_t length = key_length;
    if (length > bytes.size()) throw Failure{QIV_E_INVALID_PARAMS};
    Check(QIVSetStreamKey(session_handle, length, bytes.data()));
  });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVSubmitFrame(JNIEnv* env, jobject, jint session_handle,
                                                       jint image_id, jint position, jbyteArray frame) {
  RunNative(env, [&] {
    const ByteElements bytes(env, frame);
    Check(QIVSubmitFrame(session_handle, image_id, OptionalPosition(position).Get(), bytes.size(),
                         bytes.data()));
  });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVRepaintImage(JNIEnv* env, jobject, jint session_handle,
                                                        jint image_id) {
  RunNative(env, [&] { Check(QIVRepaintImage(session_handle, image_id)); });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVReleaseImage(JNIEnv* env, jobject, jint session_handle,
                                                        jint image_id) {
  RunNative(env, [&] { Check(QIVReleaseImage(session_handle, image_id)); });
}

// ---- Input -----------------------------------------------------------------------------------------------

// Returns QIV_E_VALID_MOUSE_INPUT and raises every other status, as QIVMouseUp does.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVMouseDown(JNIEnv* env, jobject, jint session_handle, jint image_id,
                                                     jint point) {
  return RunNative(env, [&] {
    return CheckValidMouseInput(CallWithPoint(QIVMouseDown, session_handle, image_id, point));
  });
}

jint Java_com_arvex_host_jex_qiv_jexQiv_QIVMouseUp(JNIEnv* env, jobject, jint session_handle, jint image_id,
                                                   jint point) {
  return RunNative(
      env, [&] { return CheckValidMouseInput(CallWithPoint(QIVMouseUp, session_handle, image_id, point)); });
}

// Raises every status, those of an accepted click too: Java callers read the outcome from the exception.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVMouseUpEx(JNIEnv* env, jobject, jint session_handle, jint image_id,
                                                     jint point) {
  return RunNative(
      env, [&]() -> jint { throw Failure{CallWithPoint(QIVMouseUpEx, session_handle, image_id, point)}; });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVClearInput(JNIEnv* env, jobject, jint session_handle,
                                                      jint image_id) {
  RunNative(env, [&] { Check(QIVClearInput(session_handle, image_id)); });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVSubmitInput__II(JNIEnv* env, jobject, jint session_handle,
                                                           jint image_id) {
  RunNative(env, [&] { Check(QIVSubmitInput(session_handle, image_id, 0, nullptr)); });
}

void Java_com_arvex_host_jex_qiv_jexQiv_QIVSubmitInput__IILjava_lang_String_2(JNIEnv* env, jobject,
                                                                              jint session_handle,
                                                                              jint image_id,
                                                                              jstring captcha) {
  RunNative(env, [&] {
    const auto text = ReadUtf16(env, captcha, QIV_E_INVALID_INPUT);
    // A text beyond 16 bits of length must stay too long, not wrap round to one that is accepted.
    const auto length = static_cast<uint16_t>(std::min<size_t>(text.size() - 1, UINT16_MAX));
    Check(QIVSubmitInput(session_handle, image_id, length, text.data()));
  });
}

// Returns the size of the response; the exception for QIV_E_INSUFFICIENT_BUFFER_SIZE carries it too.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVSubmitInputAndGetResponse(JNIEnv* env, jobject,
                                                                     jint session_handle, jint image_id,
                                                                     jbyteArray response) {
  return RunNative(env, [&]() -> jint {
    const ByteElements bytes(env, response);
    uint32_t size = bytes.size();
    const QivResultType status = QIVSubmitInputAndGetResponse(session_handle, image_id, &size, bytes.data());
    if (status == QIV_E_INSUFFICIENT_BUFFER_SIZE) throw Failure{status, size};
    Check(status);
    return size;
  });
}

// Returns the number of ids.
jint Java_com_arvex_host_jex_qiv_jexQiv_QIVGetImageElementIDs(JNIEnv* env, jobject, jint session_handle,
                                                              jint image_id, jintArray ids, jint flags) {
  return RunNative(env, [&]() -> jint {
    const IntElements elements(env, ids);
    uint32_t count = elements.size();
    Check(QIVGetImageElementIDs(session_handle, image_id, elements.data(), &count, flags));
    return count;
  });
}

}  // extern "C"
