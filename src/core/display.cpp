// Showing an image that the applet draws in one piece.

#include "core/jex_qiv.h"
#include "diag/trace.h"
#include "render/geometry.h"

namespace qiv {

QivResultType JexQiv::DisplayImage(const QivImagePosition* position, QivCreateImageParameters& params) {
  const trace::Scope scope(Function::JexQiv_DisplayImage,
                           position
                               ? trace::DisplayImageEnter(trace::Fields(*position), trace::Fields(params))
                               : trace::NullPointerPassed());
  m_spGlym->m_uImageType = params.QivImageType;
  if (!IsEstablished()) return QIV_E_INVALID_SESSION;
  if (GetQivImageObject(params.AppParam)) return QIV_E_IMAGE_ID_IN_USE;

  Placement placement;
  const RECT rect = ImageRect(position, params.ImageWidth, params.ImageHeight);
  if (const auto status = Place("JexQiv::DisplayImage", rect, !position, placement)) return status;

  const bool is_pinpad = params.QivImageType == QIV_IMAGE_PINPAD;
  SecretArray<kPinpadReplySize> reply_bytes;
  const MutableBytes room(reply_bytes.data(), is_pinpad ? kPinpadReplySize : kPlainReplySize);
  params.Reserved1 = m_uSessionHandle;
  if (const auto status = m_pSession->SendQivStdWindowRequest(&params, room)) {
    scope.Note(Message::WindowRequestFailed, trace::WindowRequestFailed());
    return status;
  }

  const WindowReply reply = ParseWindowReply(room);
  const bool has_image = reply.image_size != 0;
  scope.Note(has_image ? Message::WindowRequestSuccessful : Message::WindowRequestGaveNoImage,
             trace::WindowRequestDone());
  if (!has_image) return QIV_E_INVALID_INPUT;

  ComPtr<IUnknown> surface;
  const QivImgButton button =
      placement.ButtonOnScreen(params.ButtonWidth, params.ButtonHeight, params.ButtonColor);
  if (const auto status = GetLocalQivImageFromFwAndDisplay(reply, placement, button, surface)) return status;

  ImageTraits traits{
      .id = params.AppParam, .type = params.QivImageType, .max_clicks = m_Config.MaxAllowedClicks};
  if (is_pinpad) {
    traits.click_effect = ClickEffect::Button;
    traits.mark_color = params.ButtonBorderColor;
    traits.mark_background = params.FrameColor;
  }
  AddImage(traits, placement, std::move(surface),
           std::span(reply.buttons).first(is_pinpad ? QIV_BUTTON_COUNT : 0));
  return QIV_S_SUCCESS;
}

QivResultType JexQiv::DisplayImageEx(uint32_t type, uint32_t flags, const QivCreateImageParametersEx& params,
                                     uint32_t params_length) {
  const trace::Scope scope(Function::JexQiv_DisplayImage,
                           trace::ExtendedImage(m_uSessionHandle, type, params, params_length));
  m_spGlym->m_uImageType = static_cast<uint8_t>(type);
  if (GetQivImageObject(params.AppParam)) return QIV_E_IMAGE_ID_IN_USE;

  const ExtendedRequest request{type, flags, params, params_length};
  return params.ButtonPositions ? DisplayIndependentButtons(request) : DisplayWholeImage(request);
}

QivResultType JexQiv::DisplayWholeImage(const ExtendedRequest& request) {
  const QivCreateImageParametersEx& params = request.params;
  Placement placement;
  if (const auto status = Place(request, placement)) return status;

  SecretArray<kPinpadReplySize> reply_bytes;
  if (const auto status = RequestExtended(request, kWholeImageElement, reply_bytes)) return status;
  const WindowReply reply = ParseWindowReply(reply_bytes);
  if (reply.image_size == 0) return QIV_S_SUCCESS;

  ComPtr<IUnknown> surface;
  const QivImgButton button =
      placement.ButtonOnScreen(params.ButtonWidth, params.ButtonHeight, params.ExColor4);
  if (const auto status = GetLocalQivImageFromFwAndDisplay(reply, placement, button, surface)) return status;

  AddImage(TraitsOf(request, params.AppParam), placement, std::move(surface), reply.buttons);
  return QIV_S_SUCCESS;
}

QivResultType JexQiv::GetLocalQivImageFromFwAndDisplay(const WindowReply& reply, const Placement& placement,
                                                       const QivImgButton& button,
                                                       ComPtr<IUnknown>& surface) {
  const trace::Scope scope(Function::JexQiv_GetLocalQivImageFromFwAndDisplay,
                           trace::FetchAndDisplayEnter(
                               reply.sub_command, reply.window_type, reply.handle, reply.image_size,
                               trace::Fields(placement.image), std::addressof(surface), placement.scaled,
                               trace::Fields(placement.client), button.width, button.height, button.color));
  return scope.Run(trace::ResultExit, [&] {
    FetchedImage image;
    if (const auto status = FetchImage(reply, image)) return status;
    if (const auto status = UseKeyOf(reply)) return status;

    m_nFwImageState = FwImageState::AppletWindow;
    TakeWindow();
    if (FAILED(m_spGlym->DoDecryptionBlt(surface, image.View(), placement.Layout(button)))) {
      LoseWindow();
      return QIV_E_CANNOT_DISPLAY_IMAGE;
    }
    return QIV_S_SUCCESS;
  });
}

// Straight into the buffer that the renderer decrypts from.
QivResultType JexQiv::FetchImage(const WindowReply& reply, FetchedImage& image) {
  const size_t room = m_pSession->ImageBufferSize(reply.image_size);
  image = {AllocateAligned(room, m_spGlym->GetBufferAlignment()), reply.image_size, reply.iv};
  if (!image.buffer) return QIV_E_MEMORY;
  return m_pSession->GetImageFromFw(reply.handle, reply.image_size, {image.buffer.get(), room});
}

// From here on only the driver has the key.
QivResultType JexQiv::UseKeyOf(const WindowReply& reply) {
  const QivResultType status = UseKey(reply.key);
  Wipe(reply.key.data(), reply.key.size());
  return status;
}

QivResultType JexQiv::UseKey(ByteView key) {
  if (FAILED(m_spGlym->SetNewKey(key.first<kImageKeySize>()))) return QIV_E_FAILURE;
  m_bImageOnScreen = true;
  return QIV_S_SUCCESS;
}

QivResultType JexQiv::Place(const ExtendedRequest& request, Placement& placement) const {
  const QivCreateImageParametersEx& params = request.params;
  const RECT image = RectAt(0, 0, params.ImageWidth, params.ImageHeight);
  return Place("JexQiv::DisplayImageEx", image, params.ScaleToWindow != 0, placement);
}

QivResultType JexQiv::RequestExtended(const ExtendedRequest& request, uint32_t element, MutableBytes reply) {
  Wipe(reply.data(), reply.size());
  return m_pSession->SendQivStdWindowRequestEx(request.type, request.flags, &request.params,
                                               request.params_length, reply, m_uSessionHandle, element);
}

ImageTraits JexQiv::TraitsOf(const ExtendedRequest& request, uint32_t id) const {
  return {.id = id,
          .flags = request.flags,
          .type = request.type,
          .max_clicks = m_Config.MaxAllowedClicks,
          .click_effect = ClickEffect::Button,
          .mark_color = request.params.ExColor2,
          .mark_background = request.params.ExColor5};
}

}  // namespace qiv
