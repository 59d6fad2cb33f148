// The exported functions that take the user's input. Readers of the API log know some of them by other names.

#include "api/api_call.h"

using namespace qiv;

QivResultType QIVMouseDown(uint32_t SessionHandle, uint32_t QivImageId, const QivPoint* pPoint) {
  ApiCall call("QIVMouseDown");
  // The lambda dereferences pPoint, so the null check has to be passed in as the status that comes
  // before it. The two mouse-up exports follow the same pattern.
  return call.WithSession(SessionHandle, Require(pPoint),
                          [&](JexQiv& qiv) { return qiv.MouseDown(QivImageId, *pPoint); });
}

QivResultType QIVMouseUp(uint32_t SessionHandle, uint32_t QivImageId, const QivPoint* pPoint) {
  ApiCall call("QIVMouseUp", Reports::HResult);
  return call.WithSession(SessionHandle, Require(pPoint),
                          [&](JexQiv& qiv) { return qiv.MouseUp(QivImageId, *pPoint); });
}

QivResultType QIVMouseUpEx(uint32_t SessionHandle, uint32_t QivImageId, const QivPoint* pPoint) {
  ApiCall call("QIVMouseUpEx", Reports::HResult);
  // This differs from QIVMouseUp in the JexQiv method it ends in. The checks and the reporting
  // kind are the same.
  return call.WithSession(SessionHandle, Require(pPoint),
                          [&](JexQiv& qiv) { return qiv.MouseUpEx(QivImageId, *pPoint); });
}

QivResultType QIVClearInput(uint32_t SessionHandle, uint32_t QivImageId) {
  // The log name differs from the export's name, while the trace below uses the export's own id.
  // Matching a log with a trace has to allow for that.
  ApiCall call("QIVClearButton");
  call.Trace(Function::QIVClearInput, trace::ClearInputEnter(SessionHandle, QivImageId),
             trace::ClearInputExit);
  return call.WithSession(SessionHandle, [&](JexQiv& qiv) { return qiv.Clear(QivImageId); });
}

QivResultType QIVSubmitInput(uint32_t SessionHandle, uint32_t QivImageId, uint16_t CaptchaStringLength,
                             const wchar_t* CaptchaString) {
  ApiCall call("QIVSubmitButton", Reports::Applet);
  call.Trace(Function::QIVSubmitInput, trace::PlainEnter(), trace::SubmitInputExit);
  // The captcha length and string go on as given. Unlike a point, they are not required here, so a
  // null string does not stop the call at this level.
  return call.WithSession(
      SessionHandle, [&](JexQiv& qiv) { return qiv.Submit(QivImageId, CaptchaStringLength, CaptchaString); });
}

QivResultType QIVSubmitInputAndGetResponse(uint32_t SessionHandle, uint32_t QivImageId,
                                           uint32_t* responseBufferSize, uint8_t* pResponseBuffer) {
  ApiCall call("QIVProcessSubmitAndGetResponse");
  const trace::Scope scope(Function::QIVSubmitInputAndGetResponse,
                           trace::SubmitAndGetResponseEnter(SessionHandle, QivImageId));
  // This needs the result, so it runs after the body and reads the size as the call has left it.
  // It also runs after a refusal, when either pointer may be null, and so it tests both again.
  const auto exit = [&](QivResultType result) {
    return responseBufferSize && pResponseBuffer
               ? trace::SubmitAndGetResponseExit(*responseBufferSize, pResponseBuffer, result)
               : trace::PointerIsNull();
  };
  return scope.Run(exit, [&] {
    // A reply with nowhere to go would retire the image, and the host would never learn the applet's answer.
    if (!responseBufferSize || (*responseBufferSize > 0 && !pResponseBuffer)) {
      // A size of 0 with a null buffer gets past this test. Such a call goes ahead, though its
      // exit event still reports a null pointer.
      return call.Refuse(QIV_E_INVALID_PARAMS);
    }
    // The size pointer is known to be non-null from here on, which the lambda relies on when it
    // dereferences it.
    return call.WithSession(SessionHandle, [&](JexQiv& qiv) {
      return qiv.SubmitAndGetResponse(QivImageId, *responseBufferSize, pResponseBuffer);
    });
  });
}

QivResultType QIVGetImageElementIDs(uint32_t SessionHandle, uint32_t QivImageId, uint32_t* pElementIDs,
                                    uint32_t* pnElementIDs, uint32_t fElementIDsOpFlag) {
  ApiCall call("QIVRegisterEvents");
  const trace::Scope scope(Function::QIVGetImageElementIDs,
                           trace::GetElementIdsEnter(SessionHandle, QivImageId, fElementIDsOpFlag));
  // Both pointers are handed over undereferenced, because this also runs when the body has refused
  // a null count pointer.
  const auto exit = [&](QivResultType result) {
    return trace::GetElementIdsExit(pElementIDs, pnElementIDs, result);
  };
  return scope.Run(exit, [&] {
    // The count is required and the array is not: a null pElementIDs is passed on to
    // GetImageElementsIds together with the operation flag.
    if (!pnElementIDs) return call.Refuse(QIV_E_INVALID_PARAMS);
    return call.WithSession(SessionHandle, [&](JexQiv& qiv) {
      return qiv.GetImageElementsIds(QivImageId, pElementIDs, *pnElementIDs, fElementIDsOpFlag);
    });
  });
}
