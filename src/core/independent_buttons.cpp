// Showing a PIN pad whose buttons the applet draws one by one, and which the renderer puts together.

#include <optional>

#include "core/jex_qiv.h"
#include "render/geometry.h"

namespace qiv {

struct JexQiv::IndependentPad {
  // The strip has no image object, but takes up the id after those of the buttons.
  uint32_t IdCount() const { return QIV_BUTTON_COUNT + (params.ExtraBlock1 ? 1 : 0); }
  RECT ButtonRectAt(uint32_t x, uint32_t y) const {
    return RectAt(x, y, params.ButtonWidth, params.ButtonHeight);
  }

  const ExtendedRequest& request;
  const QivCreateImageParametersEx& params = request.params;
  Placement placement{};

  // For the latest button. The reply for the last one has the ids of all, and the key that is used.
  SecretArray<kPinpadReplySize> reply_bytes{};
  WindowReply reply{};

  std::array<FetchedImage, QIV_BUTTON_COUNT> buttons{};
  // The element of each button that the applet drew, for its image object once the pad has been drawn.
  std::array<std::optional<ButtonRect>, QIV_BUTTON_COUNT> elements{};
  FetchedImage strip{};
  Screen::PadLayout layout{};
};

// Everything is fetched and checked before the pad takes the window, and its buttons become images only
// once it is drawn.
QivResultType JexQiv::DisplayIndependentButtons(const ExtendedRequest& request) {
  IndependentPad pad{request};
  if (QIV_IMAGE_ID_LAST - pad.params.AppParam < pad.IdCount() - 1) return QIV_E_INVALID_IMAGE_ID;

  pad.layout.independent = (request.flags & QIV_FLAG_INDEPENDENT_BUTTONS) != 0;
  if (const auto status = Place(request, pad.placement)) return status;
  if (const auto status = FetchButtons(pad)) return status;
  if (const auto status = FetchStrip(pad)) return status;
  if (const auto status = LayOutButtons(pad)) return status;
  if (const auto status = UseKeyOf(pad.reply)) return status;

  m_nFwImageState = FwImageState::AppletWindow;
  TakeWindow(&pad.layout);
  if (const auto status = ComposePad(pad)) {
    LoseWindow();
    return status;
  }
  AddButtons(pad);
  return QIV_S_SUCCESS;
}

QivResultType JexQiv::FetchButtons(IndependentPad& pad) {
  for (uint32_t i = 0; i < QIV_BUTTON_COUNT; ++i) {
    if (GetQivImageObject(pad.params.AppParam + i)) return QIV_E_IMAGE_ID_IN_USE;
    if (const auto status = RequestExtended(pad.request, kFirstButtonElement + i, pad.reply_bytes)) {
      return status;
    }
    pad.reply = ParseWindowReply(pad.reply_bytes);
    if (pad.reply.image_size == 0) continue;

    if (const auto status = FetchIndependentPinpadButtonImageFromFw(pad, i)) return status;
    pad.elements[i] = pad.reply.buttons[0];
  }
  return QIV_S_SUCCESS;
}

// The images are the applet's, to be cancelled on release, only once the pad is shown: a refused pad changes
// nothing.
QivResultType JexQiv::FetchIndependentPinpadButtonImageFromFw(IndependentPad& pad, uint32_t index) {
  return FetchImage(pad.reply, pad.buttons[index]);
}

QivResultType JexQiv::FetchStrip(IndependentPad& pad) {
  if (!pad.params.ExtraBlock1) return QIV_S_SUCCESS;
  if (GetQivImageObject(pad.params.AppParam + QIV_BUTTON_COUNT)) return QIV_E_IMAGE_ID_IN_USE;

  SecretArray<kPlainReplySize> reply_bytes;
  if (const auto status = RequestExtended(pad.request, kStripElement, reply_bytes)) return status;
  const WindowReply reply = ParseWindowReply(reply_bytes);
  return reply.image_size != 0 ? FetchImage(reply, pad.strip) : QIV_S_SUCCESS;
}

QivResultType JexQiv::LayOutButtons(IndependentPad& pad) const {
  Screen::PadLayout& layout = pad.layout;
  bool all_fit = true;
  for (uint32_t i = 0; i < QIV_BUTTON_COUNT; ++i) {
    const QivPoint origin = pad.params.ButtonPositions[i];
    layout.origins[i] = origin;
    layout.ids[i] = layout.independent ? pad.reply.button_ids[i] : static_cast<uint8_t>(i);
    if (const uint8_t id = layout.ids[i]; id < layout.rects.size()) {
      layout.rects[id] = pad.ButtonRectAt(static_cast<int16_t>(origin.x), static_cast<int16_t>(origin.y));
    }
    all_fit = all_fit && origin.x <= Width(pad.placement.client) - pad.params.ButtonWidth &&
              origin.y <= Height(pad.placement.client) - pad.params.ButtonHeight;
  }
  return all_fit ? QIV_S_SUCCESS : QIV_E_IMAGE_WINDOW_BOUNDS;
}

// A part that fails does not keep the others from being decrypted, but the pad is then not shown.
QivResultType JexQiv::ComposePad(const IndependentPad& pad) {
  const QivCreateImageParametersEx& params = pad.params;
  const QivImgButton button{params.ButtonWidth, params.ButtonHeight, params.ExColor4};
  const QivImgButton strip =
      pad.strip.buffer ? QivImgButton{params.ImageWidth, kStripHeight, params.ExColor4} : QivImgButton{};

  bool complete = true;
  const auto decrypt = [&](const FetchedImage& image, const QivImgButton& size, int part) {
    const Placement placement{RectAt(0, 0, size.width, size.height), pad.placement.client,
                              pad.placement.scaled};
    if (FAILED(m_spGlym->DoDecryptionBltEx(image.View(), placement.Layout(size), part))) complete = false;
  };
  if (pad.strip.buffer) decrypt(pad.strip, strip, kPadStrip);
  for (int i = 0; i < kPadButtonCount; ++i) decrypt(pad.buttons[i], button, i);

  const HRESULT hr = m_spGlym->DoVideoProcessorBltEx(&pad.placement.client, button, strip);
  return complete && SUCCEEDED(hr) ? QIV_S_SUCCESS : QIV_E_CANNOT_DISPLAY_IMAGE;
}

void JexQiv::AddButtons(const IndependentPad& pad) {
  for (int i = 0; i < kPadButtonCount; ++i) {
    const std::optional<ButtonRect>& element = pad.elements[i];
    if (!element) continue;
    const QivPoint origin = pad.params.ButtonPositions[i];
    const RECT place = pad.ButtonRectAt(origin.x, origin.y);
    const Placement placement{place, pad.placement.client, pad.placement.scaled};
    const ImageTraits traits = TraitsOf(pad.request, pad.params.AppParam + i);
    AddImage(traits, placement, nullptr, std::span(&*element, 1)).m_padButton =
        QivImageObject::PadButton{i, place};
  }
}

}  // namespace qiv
