// The exported functions of a session as a whole.

#include "api/api_call.h"
#include "api/library.h"

using namespace qiv;

QivResultType QIVEstablishSession(const QivProps* pProps, uint32_t* SessionHandle) {
  ApiCall call("QIVEstablishSession", Reports::Session);
  const trace::Scope scope(
      Function::QIVEstablishSession,
      pProps ? trace::EstablishSessionEnter(trace::Fields(*pProps)) : trace::PointerIsNull());
  const QivResultType result = call.Run([&] {
    if (!SessionHandle || !pProps || pProps->WindowHandle == 0 || pProps->AppletInstanceId == 0) {
      return QIV_E_INVALID_PARAMS;
    }
    if (!IsWindow(reinterpret_cast<HWND>(pProps->WindowHandle))) return QIV_E_INVALID_WINDOW_HANDLE;
    return OpenSession(*pProps, *SessionHandle);
  });
  scope.Exit(SessionHandle ? trace::EstablishSessionExit(GivesSession(result) ? *SessionHandle : 0, result)
                           : trace::PointerIsNull());
  return result;
}

QivResultType QIVCloseSession(uint32_t SessionHandle) {
  ApiCall call("QIVCloseSession", Reports::Session);
  call.Trace(Function::QIVCloseSession, trace::CloseSessionEnter(SessionHandle), trace::CloseSessionExit);
  return call.WithSession(SessionHandle, [&](JexQiv&) { return CloseSession(SessionHandle); });
}

QivResultType QIVWindowMove(uint32_t SessionHandle) {
  ApiCall call("QIVWindowMove");
  call.Trace(Function::QIVWindowMove, trace::WindowMoveEnter(SessionHandle), trace::WindowMoveExit);
  return call.WithSession(SessionHandle, [](JexQiv& qiv) { return qiv.WindowMove(); });
}

QivResultType QIVRegisterEvents(uint32_t SessionHandle, const uint32_t* pEventMask,
                                QivEventCallback pCallback, uint64_t Context) {
  ApiCall call("QIVRegisterEvents");
  call.Trace(Function::QIVRegisterEvents,
             trace::RegisterEventsEnter(SessionHandle, trace::kNone, trace::kNone),
             trace::RegisterEventsExit);
  return call.WithSession(SessionHandle, Require(pEventMask),
                          [&](JexQiv& qiv) { return qiv.RegisterEvents(pCallback, Context); });
}
