// What becomes of the kept clicks: they go to the applet, are forgotten, or are looked at by place.

#include <algorithm>

#include "core/jex_qiv.h"
#include "diag/trace.h"

namespace qiv {
namespace {

// GetImageElementsIds refuses a request with any bit outside this mask before it touches an image.
constexpr uint32_t kAllElementIdOperations =
    QIV_ELEMENT_IDS_CLEAR | QIV_ELEMENT_IDS_COPY | QIV_ELEMENT_IDS_COMPARE;

// An odd count gives false, because the halves then differ in length: five ids compare the first
// two with the last three. An empty list gives true.
bool HalvesAreEqual(std::span<const uint32_t> ids) {
  const size_t half = ids.size() / 2;
  return std::ranges::equal(ids.first(half), ids.subspan(half));
}

}  // namespace

// The image's type decides what is sent: a QIV_IMAGE_CAPTCHA image sends the given text, and any
// other type that passes the frame check sends the clicks kept so far. The flags choose the
// sub-command for clicks only; SendCaptcha takes none.
QivResultType JexQiv::Submit(uint32_t id, uint16_t captcha_length, const wchar_t* captcha) {
  // The text is the user's secret, and a trace is for anyone's eyes.
  const trace::Scope scope(Function::JexQiv_Submit,
                           trace::CoreSubmitEnter(id, captcha_length, L"Pin Not Show"));
  return scope.Run(trace::ResultExit, [&] {
    QivImageObject* image = nullptr;
    if (const auto status = FindLiveImage(id, image)) return status;
    const ImageTraits& traits = image->m_traits;
    if (traits.type == kFrameImageType) return QIV_E_INVALID_QIVSTDIMAGE_TYPE;

    const uint8_t sub_command =
        (traits.flags & QIV_FLAG_SUBMIT_EX) != 0 ? UFZ_SUBCMD_SUBMIT_INPUT_EX : UFZ_SUBCMD_SUBMIT_INPUT;
    const QivResultType status = traits.type == QIV_IMAGE_CAPTCHA ? SendCaptcha(captcha_length, captcha)
                                                                  : SendClicks(*image, sub_command);
    // After a failure the clicks stay, so the same input can be submitted again.
    if (status == QIV_S_SUCCESS) ForgetClicks(*image);
    return status;
  });
}

QivResultType JexQiv::SubmitAndGetResponse(uint32_t id, const uint32_t& response_size, uint8_t* response) {
  const trace::Scope scope(Function::JexQiv_SubmitAndGetResponse, trace::CoreSubmitAndGetResponseEnter(id));
  const auto exit = [&](QivResultType result) {
    return trace::SubmitAndGetResponseExit(response_size, response, result);
  };
  return scope.Run(exit, [&] {
    QivImageObject* image = nullptr;
    if (const auto status = FindLiveImage(id, image)) return status;
    // The response goes straight into the caller's buffer. On failure the image stays valid and
    // keeps its clicks.
    if (const auto status = SendClicks(*image, UFZ_SUBCMD_SUBMIT_INPUT, &response_size, response)) {
      return status;
    }
    // Submit leaves this flag alone; here a successful exchange ends the image's validity.
    image->m_bValid = false;
    ForgetClicks(*image);
    return QIV_S_SUCCESS;
  });
}

QivResultType JexQiv::Clear(uint32_t id) {
  const auto clear_one = [this](uint32_t image_id) {
    QivImageObject* image = nullptr;
    const QivResultType status = FindLiveImage(image_id, image);
    if (status == QIV_S_SUCCESS) ForgetClicks(*image);
    return status;
  };

  const trace::Scope scope(Function::JexQiv_Clear, trace::CoreClearEnter(id));
  return scope.Run(trace::ResultExit, [&] {
    // Needed here although each image is looked up again below: with no images the loop would not
    // run, and the call would return success without a session.
    if (!IsEstablished()) return QIV_E_INVALID_SESSION;
    if (id != QIV_ALL_IMAGES) return clear_one(id);

    QivResultType result = QIV_S_SUCCESS;
    for (const auto& entry : m_ImageMap) {
      // A failure does not stop the loop, so the remaining images are still cleared. With several
      // failures the last one is returned.
      if (const auto status = clear_one(entry.first)) result = status;
    }
    return result;
  });
}

// The operations may be combined, and run in a fixed order: compare, copy, clear. `count` is the
// room in `element_ids` on entry to a copy, and the number of ids on return.
QivResultType JexQiv::GetImageElementsIds(uint32_t id, uint32_t* element_ids, uint32_t& count,
                                          uint32_t operations) {
  const trace::Scope scope(Function::JexQiv_GetImageElementsIds,
                           trace::GetElementIdsEnter(m_uSessionHandle, id, operations));
  const auto exit = [&](QivResultType result) {
    return trace::CoreElementIdsExit(element_ids, &count, result);
  };
  return scope.Run(exit, [&] {
    if (!IsEstablished()) return QIV_E_INVALID_SESSION;
    if ((operations & ~kAllElementIdOperations) != 0) return QIV_E_INVALID_INPUT;
    // QIV_ALL_IMAGES is refused as an invalid id, since the list belongs to one image.
    QivImageObject* image = id != QIV_ALL_IMAGES ? GetQivImageObject(id) : nullptr;
    if (!image) return QIV_E_INVALID_IMAGE_ID;

    SecretVector<uint32_t>& ids = image->m_ElementIds;
    // Taken before the list can be cleared, and only reported at the end: a mismatch stops neither
    // the copy nor the clearing.
    const bool mismatch = (operations & QIV_ELEMENT_IDS_COMPARE) != 0 && !HalvesAreEqual(ids);
    const auto length = static_cast<uint32_t>(ids.size());
    if ((operations & QIV_ELEMENT_IDS_COPY) != 0 && element_ids) {
      // With six ids and room for four, four are copied and `count` becomes 4. Without a copy, or
      // with a null buffer, `count` becomes 6, which tells the caller how much room to bring.
      count = std::min(count, length);
      std::copy_n(ids.begin(), count, element_ids);
    } else {
      count = length;
    }
    // Has to come last, as `ids` refers to the image's own list and not to a copy.
    if ((operations & QIV_ELEMENT_IDS_CLEAR) != 0) Discard(ids);
    return mismatch ? QIV_E_ELEMENT_IDS_MISMATCH : QIV_S_SUCCESS;
  });
}

QivResultType JexQiv::SendClicks(const QivImageObject& image, uint8_t sub_command,
                                 const uint32_t* response_size, uint8_t* response) {
  const uint32_t type = image.m_traits.type;
  // Exactly one of the two sources is passed on, and the other is left as nullopt. ForgetClicks
  // makes the same test, so what was sent is also what gets discarded.
  if (HasPadPresses(image)) {
    return m_pSession->SubmitClickInput(type, std::nullopt, m_screen.m_PressedButtons, sub_command,
                                        response_size, response);
  }
  return m_pSession->SubmitClickInput(type, image.m_Clicks, std::nullopt, sub_command, response_size,
                                      response);
}

QivResultType JexQiv::SendCaptcha(uint16_t length, const wchar_t* text) {
  // A null text is accepted only with length 0. Both checks come before the session is called, so
  // a refused text is not sent.
  if (!text && length != 0) return QIV_E_INVALID_PARAMS;
  if (length > m_Config.MaxCaptchaLength) return QIV_E_CAPTCHA_INPUT_LENGTH_MAX;
  return m_pSession->SubmitCaptchaString(length, text);
}

// Another image, of the pad or not, takes the pad's presses nowhere.
void JexQiv::ForgetClicks(QivImageObject& image) {
  image.ForgetClicks();
  if (HasPadPresses(image)) Discard(m_screen.m_PressedButtons);
}

// The presses on a pad belong to the pad on screen, and go with any of its buttons.
bool JexQiv::HasPadPresses(const QivImageObject& image) const {
  // All three conditions count. A button of a pad that has given way must not send or discard the
  // presses of a later pad, and without independent buttons the clicks are taken from the image's
  // own m_Clicks.
  return image.m_padButton && m_screen.Holds(image) && m_screen.m_bIndependentBtns;
}

}  // namespace qiv
