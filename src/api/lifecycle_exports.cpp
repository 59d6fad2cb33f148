// The exported functions of the library as a whole and of its applet instances.

#include "api/api_call.h"
#include "api/library.h"
#include "api/settings.h"
#include "diag/last_results.h"

using namespace qiv;

namespace {

// These calls write their own log lines, since the entry line must wait until the log level has been read.
QivResultType Initialize(const char* log_name, uint32_t comms_config, const char* applet_id,
                         uint64_t* instance_id, uint32_t load_mode) {
  // Cleared first, so that an error from an earlier call is not taken for this one's.
  g_LastKyhError = 0;
  // Settings are read again on each initialisation until the library is loaded, and then stay
  // fixed until it is unloaded.
  if (!IsLoaded()) ReadSettings();
  LogEntry(log_name);

  const QivResultType result = WithoutExceptions([&] {
    // A failed load ends the call before any instance is opened. A mode that asks for no loading
    // counts as success and goes on.
    if (const auto status = LoadOnce(load_mode)) return status;
    return QIVKyhInit(comms_config, applet_id, instance_id);
  });
  LogExit(log_name, Reports::Nothing, result);
  return result;
}

}  // namespace

QivResultType QIVInit(uint32_t CommsConfig, const char* AppletId, uint64_t* AppletInstanceId) {
  // Runs after the body, so it shows the id of an instance that has just been opened. A null
  // pointer is shown as 0.
  const auto exit = [&](QivResultType result) {
    return trace::InitExit(AppletInstanceId ? *AppletInstanceId : 0, result);
  };
  const trace::Scope scope(Function::QIVInit);
  return scope.Run(exit, [&] {
    // The lock belongs to the body: the trace scope opens before it is taken, and it is released
    // before the exit event is built.
    const ApiLock lock;
    scope.Enter(trace::InitEnter(CommsConfig, AppletId));
    return Initialize("QIVInit", CommsConfig, AppletId, AppletInstanceId, QIV_LOAD_DEFAULT);
  });
}

QivResultType QIVInitEx(uint32_t CommsConfig, const char* AppletId, uint64_t* AppletInstanceId,
                        uint32_t LoadMode) {
  // There is no trace scope here, unlike in QIVInit. The other difference is that the caller
  // chooses the load mode.
  const ApiLock lock;
  return Initialize("QIVInitEx", CommsConfig, AppletId, AppletInstanceId, LoadMode);
}

QivResultType QIVDeInit(uint64_t AppletInstanceId) {
  ApiCall call("QIVDeInit", Reports::KyhError);
  call.Trace(Function::QIVDeInit, trace::DeInitEnter(AppletInstanceId), trace::DeInitExit);
  // An id of 0 never names an instance, since QIVInit takes it as a request for a new one. Here it
  // stands for closing everything.
  return call.Run(
      [&] { return AppletInstanceId == 0 ? QIVUnLoad() : CloseAppletInstance(AppletInstanceId); });
}

QivResultType QIVGetCapabilities(uint32_t CommsConfig, const char* AppletId) {
  const ApiLock lock;  // this export takes it before its entry line
  ApiCall call("QIVGetCapabilities", Reports::KyhError);
  return call.Run([&] { return ProbeCapabilities(CommsConfig, AppletId); });
}

QivResultType QIVSendRecv(uint64_t AppletInstanceId, uint32_t Handle, uint16_t QivDataType,
                          uint32_t inDataBufferSize, const uint8_t* pInDataBuffer,
                          uint32_t* pOutDataBufferSize, uint8_t* pOutDataBuffer, int32_t CommandId) {
  ApiCall call("QIVSendRecv", Reports::Applet);
  // Read once, before the call, because SendRecv is given the pointer itself. A null pointer
  // counts as no room.
  const uint32_t room = pOutDataBufferSize ? *pOutDataBufferSize : 0;
  call.Trace(Function::QIVSendRecv,
             pInDataBuffer && pOutDataBufferSize && pOutDataBuffer
                 ? trace::SendRecvEnter(AppletInstanceId, Handle, QivDataType, inDataBufferSize,
                                        pInDataBuffer, room, pOutDataBuffer, CommandId)
                 : trace::PointerIsNull(),
             trace::SendRecvExit);
  return call.Run([&] {
    // Pointer and size must agree: null with 0 passes, while null with 16, or a buffer with 0, is
    // refused.
    const bool input_agrees = (pInDataBuffer == nullptr) == (inDataBufferSize == 0);
    // An output buffer needs room, but a null one is accepted whatever the size says, for calls
    // that want no reply.
    const bool output_agrees = !pOutDataBuffer || room != 0;
    if (AppletInstanceId == 0 || !input_agrees || !output_agrees) return QIV_E_INVALID_PARAMS;
    const std::shared_ptr<KyhIf> record = GetAppletInstance(AppletInstanceId);
    if (!record) return QIV_E_INVALID_APP_INSTANCE_ID;

    const QivResultType status =
        JexQivSession::SendRecv(*record, Handle, QivDataType, {pInDataBuffer, inDataBufferSize},
                                pOutDataBufferSize, pOutDataBuffer, CommandId);
    // Copied on success and failure alike. The refusals above return earlier and leave the
    // previous value in place.
    g_LastKyhError = record->m_nLastError;
    return status;
  });
}
