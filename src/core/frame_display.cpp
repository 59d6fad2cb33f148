// Showing a frame: an image that the host has got from the applet by itself.

#include "core/frame.h"
#include "core/jex_qiv.h"
#include "diag/trace.h"

namespace qiv {
namespace {

constexpr trace::Scope kFrameTrace(Function::JexQiv_SubmitFrame);

// A frame has no button of its own to make a click mark from. The mark is stretched over the element, and is
// the inverse of this colour.
constexpr QivImgButton kDefaultMark = {16, 16, RGB(255, 255, 255)};

void TraceElement(uint32_t index, const QivImageElement& element) {
  kFrameTrace.Note(Message::MetaDataObjectInfo,
                   trace::FrameElement(index, element.X, element.Y, element.Width, element.Height));
}

QivResultType ParseAndTrace(ByteView buffer, Frame& frame) {
  const QivResultType status = ParseFrame(buffer, frame, TraceElement);
  if (status == QIV_E_INSUFFICIENT_BUFFER_SIZE) {
    kFrameTrace.Note(Message::HeaderLengthMismatch, trace::FrameLengthMismatch());
  } else if (frame.version != kFrameVersion) {
    kFrameTrace.Note(Message::ReceivedIncorrectVersion, trace::FrameVersion(frame.version));
  } else if (frame.message_type != kFrameMessageType) {
    kFrameTrace.Note(Message::ReceivedMessageType, trace::FrameMessageType(frame.message_type));
  }
  return status;
}

}  // namespace

QivResultType JexQiv::SetStreamKey(ByteView key) {
  const trace::Scope scope(Function::JexQiv_SetStreamKey,
                           trace::CoreSetStreamKeyEnter(static_cast<uint16_t>(key.size()), key.data()));
  return scope.Run(trace::ResultExit, [&] { return IsEstablished() ? UseKey(key) : QIV_E_INVALID_SESSION; });
}

QivResultType JexQiv::SubmitFrame(uint32_t id, const QivImagePosition* position, ByteView buffer) {
  if (!IsEstablished()) return QIV_E_INVALID_SESSION;

  Frame frame;
  if (const auto status = ParseAndTrace(buffer, frame)) return status;
  Placement placement;
  const RECT rect = ImageRect(position, frame.width, frame.height);
  if (const auto status = Place("JexQiv::SubmitFrame", rect, !position, placement)) return status;

  // Before the new picture is drawn, since a release paints the background.
  if (QivImageObject* earlier = GetQivImageObject(id)) {
    CancelAndDelete(*earlier, /*cancel=*/true, REFRESH_BK_D3D_FILL);
  }

  TakeWindow();
  ComPtr<IUnknown> surface;
  const HRESULT hr =
      m_spGlym->DoDecryptionBlt(surface, {frame.pixels, frame.iv.data()}, placement.Layout(kDefaultMark));
  m_nFwImageState = FwImageState::Frame;
  trace::Scope(Function::SendFrameToRender).Note(Message::DoDecryptionBltResult, trace::FrameBlitResult(hr));
  if (FAILED(hr)) {
    LoseWindow();
    return QIV_E_CANNOT_DISPLAY_IMAGE;
  }

  const ImageTraits traits{.id = id,
                           .type = kFrameImageType,
                           .max_clicks = UINT32_MAX,
                           .click_effect = ClickEffect::FrameElement,
                           .mark_color = CLR_INVALID};
  AddImage(traits, placement, std::move(surface), frame.elements);
  return QIV_S_SUCCESS;
}

}  // namespace qiv
