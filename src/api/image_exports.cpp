// The exported functions that show images and take them away.

#include "api/api_call.h"
#include "api/image_checks.h"

using namespace qiv;

namespace {

// What may be traced of a block: nothing, when it is shorter than its fixed part.
template <typename Block>
Block Traceable(const Block& block, uint32_t length) {
  // The test uses the length alone, and binding the reference reads nothing, so no field of a
  // short block is touched. The trace then shows a value-initialised block in its place.
  return length >= sizeof block ? block : Block{};
}

}  // namespace

QivResultType QIVCreateStdImage(uint32_t SessionHandle, const QivImagePosition* pPosition,
                                QivCreateImageParameters* pParameters, uint32_t QivCreateImageParametersLen,
                                uint64_t ReservedParams1, uint32_t ReservedParams2) {
  const uint32_t length = QivCreateImageParametersLen;
  ApiCall call("QIVCreateStdImage", Reports::Everything);
  // The handle is looked up before the call is traced, so an unknown one is refused without the
  // enter event below. QIVCreateStdImageEx does this the other way round.
  if (!GetJexQivObj(SessionHandle)) return call.Refuse(QIV_E_INVALID_SESSION_HANDLE);

  call.Trace(Function::QIVCreateStdImage,
             pPosition && pParameters
                 ? trace::CreateStdImageEnter(SessionHandle, trace::Fields(*pPosition),
                                              trace::Fields(Traceable(*pParameters, length)), length,
                                              ReservedParams1, ReservedParams2)
                 : trace::PointerIsNull(),
             trace::CreateStdImageExit);
  // The lambda dereferences pParameters with no test of its own. It relies on
  // CheckImageParameters, which refuses null, having succeeded first.
  return call.WithSession(SessionHandle, CheckImageParameters(pParameters, length),
                          [&](JexQiv& qiv) { return qiv.DisplayImage(pPosition, *pParameters); });
}

QivResultType QIVCreateStdImageEx(uint32_t SessionHandle, uint32_t QivImageType, uint32_t Flags,
                                  const QivCreateImageParametersEx* pParameters,
                                  uint32_t QivCreateImageParametersLen) {
  const uint32_t length = QivCreateImageParametersLen;
  ApiCall call("QIVCreateStdImageEx", Reports::Everything);
  // The image type is an argument here and not a field of the block, so it is traced beside the
  // block.
  call.Trace(Function::QIVCreateStdImageEx,
             pParameters
                 ? trace::ExtendedImage(SessionHandle, QivImageType, Traceable(*pParameters, length), length)
                 : trace::PointerIsNull(),
             trace::CreateStdImageExit);
  // An unknown handle gives a different status here than in QIVCreateStdImage. Callers can see the
  // difference, so the two must not be merged carelessly. It also takes precedence over a faulty
  // parameter block.
  if (!GetJexQivObj(SessionHandle)) return call.Refuse(QIV_E_INVALID_APP_INPUT);

  // The length goes on with the block because the optional parts count towards it, and it has been
  // matched against them by then.
  return call.WithSession(
      SessionHandle, CheckImageParameters(QivImageType, pParameters, length),
      [&](JexQiv& qiv) { return qiv.DisplayImageEx(QivImageType, Flags, *pParameters, length); });
}

QivResultType QIVSetStreamKey(uint32_t SessionHandle, uint16_t KeyLen, const uint8_t* pKey) {
  ApiCall call("QIVSetStreamKey", Reports::GlymStatus);
  call.Trace(Function::QIVSetStreamKey,
             pKey ? trace::SetStreamKeyEnter(SessionHandle, KeyLen, pKey) : trace::PointerIsNull(),
             trace::SetStreamKeyExit);
  // A key longer than kImageKeySize is accepted, and the view covers all KeyLen bytes, so
  // shortening it is left to SetStreamKey.
  return call.WithSession(SessionHandle, Require(pKey && KeyLen >= kImageKeySize),
                          [&](JexQiv& qiv) { return qiv.SetStreamKey(ByteView(pKey, KeyLen)); });
}

QivResultType QIVSubmitFrame(uint32_t SessionHandle, uint32_t QivImageId, const QivImagePosition* pPosition,
                             uint32_t BufferSize, const uint8_t* pBuffer) {
  ApiCall call("QIVSubmitFrame", Reports::HResult);
  call.Trace(Function::QIVSubmitFrame,
             pPosition && pBuffer ? trace::SubmitFrameEnter(SessionHandle, QivImageId,
                                                            trace::Fields(*pPosition), BufferSize, pBuffer)
                                  : trace::PointerIsNull(),
             trace::SubmitFrameExit);
  // An empty frame is refused just like a null buffer. The view over the buffer is built inside
  // the lambda, after that check, and not in the argument list.
  return call.WithSession(SessionHandle, Require(pBuffer && BufferSize != 0), [&](JexQiv& qiv) {
    return qiv.SubmitFrame(QivImageId, pPosition, ByteView(pBuffer, BufferSize));
  });
}

QivResultType QIVRepaintImage(uint32_t SessionHandle, uint32_t QivImageId) {
  ApiCall call("QIVRepaintImage", Reports::HResult);
  call.Trace(Function::QIVRepaintImage, trace::RepaintImageEnter(SessionHandle, QivImageId),
             trace::RepaintImageExit);
  // There is no pointer or size to check, so this uses the form of WithSession that takes no
  // status.
  return call.WithSession(SessionHandle, [&](JexQiv& qiv) { return qiv.RepaintImage(QivImageId); });
}

QivResultType QIVReleaseImage(uint32_t SessionHandle, uint32_t QivImageId) {
  ApiCall call("QIVReleaseImage", Reports::Applet);
  call.Trace(Function::QIVReleaseImage, trace::ReleaseImageEnter(SessionHandle, QivImageId),
             trace::ReleaseImageExit);
  // The plain export fixes the way the background is refreshed. QIVReleaseImageEx makes the same
  // call with the caller's choice, so a change to releasing belongs in JexQiv::ReleaseImage, where
  // both arrive.
  return call.WithSession(SessionHandle,
                          [&](JexQiv& qiv) { return qiv.ReleaseImage(QivImageId, REFRESH_BK_D3D_FILL); });
}

QivResultType QIVReleaseImageEx(uint32_t SessionHandle, uint32_t QivImageId, uint32_t RefreshBkType) {
  // The log name is the same as that of QIVReleaseImage, so the log line's name does not tell the
  // two exports apart. The trace does, through its own function id and the refresh type.
  ApiCall call("QIVReleaseImage", Reports::Applet);
  call.Trace(Function::QIVReleaseImageEx,
             trace::ReleaseImageExEnter(SessionHandle, QivImageId, RefreshBkType), trace::ReleaseImageExExit);
  return call.WithSession(SessionHandle,
                          [&](JexQiv& qiv) { return qiv.ReleaseImage(QivImageId, RefreshBkType); });
}
