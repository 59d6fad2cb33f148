// Showing images again, and taking them off the screen.

#include "core/jex_qiv.h"
#include "diag/trace.h"

namespace qiv {
namespace {

constexpr char kRepaintName[] = "JexQiv::RepaintImage";

}  // namespace

QivResultType JexQiv::RepaintImage(uint32_t id) {
  const trace::Scope scope(Function::JexQiv_RepaintImage, trace::CoreRepaintEnter(id));
  return scope.Run(trace::ResultExit, [&] {
    if (!IsEstablished()) return QIV_E_INVALID_SESSION;
    if (id == QIV_ALL_IMAGES) return RepaintAllImages(scope);

    const QivImageObject* image = GetQivImageObject(id);
    if (!image) return QIV_E_INVALID_IMAGE_ID;
    if (!Present(*image, /*draw_background=*/true)) {
      scope.Note(Message::DisplayVideoFailed, trace::RepaintFailed());
      return QIV_E_CANNOT_DISPLAY_IMAGE;
    }
    RedrawClickMark(scope);
    return QIV_S_SUCCESS;
  });
}

QivResultType JexQiv::RepaintAllImages(const trace::Scope& scope) {
  if (m_ImageMap.empty()) {
    m_spGlym->RefreshBackground(nullptr, m_Props.WindowBackgroundColor, /*gdi=*/true, REFRESH_BK_GDI_FILL);
    return QIV_E_INVALID_IMAGE_ID;
  }

  QivResultType result = QIV_S_SUCCESS;
  for (const auto& [id, image] : m_ImageMap) {
    if (!Present(image, /*draw_background=*/id == m_ImageMap.begin()->first)) {
      scope.Note(Message::DisplayVideoFailedForQivImage, trace::RepaintFailedForImage(id));
      result = QIV_E_CANNOT_DISPLAY_IMAGE;
    }
  }
  return result;
}

bool JexQiv::Present(const QivImageObject& image, bool draw_background) {
  const std::optional<RECT> place = PlaceOf(kRepaintName, image);
  return place && SUCCEEDED(m_spGlym->DisplayVideo(image.m_pSurface.Get(), &*place, image.m_bScaled,
                                                   draw_background, /*present_flags=*/0));
}

void JexQiv::RedrawClickMark(const trace::Scope& scope) {
  if (!m_pClickMarkImage) return;
  QivImageObject& image = *m_pClickMarkImage;
  scope.Note(Message::DrawClickEffectInRepaint, trace::RepaintClickMark(&image, image.m_nPressed));

  // A press on an independent button names a button id, which need not be an element of the image.
  const bool has_element =
      image.m_nPressed != kNothingPressed && image.m_nPressed < std::ssize(image.m_pElements);
  if (m_bIndependentBtns || !has_element) return;
  if (const std::optional<RECT> place = PlaceOf(kRepaintName, image)) {
    DrawClickMark(image, image.ElementRect(image.m_nPressed, *place));
  }
}

QivResultType JexQiv::ReleaseImage(uint32_t id, uint32_t refresh_type) {
  const trace::Scope scope(Function::ReleaseImage, trace::ReleaseImageEnter(m_uSessionHandle, id));
  return scope.Run(trace::ResultExit, [&] {
    return IsEstablished() ? ReleaseImageEx(id, /*cancel=*/true, refresh_type) : QIV_E_INVALID_SESSION;
  });
}

QivResultType JexQiv::ReleaseImageEx(uint32_t id, bool cancel, uint32_t refresh_type) {
  const trace::Scope scope(Function::ReleaseImage, trace::CoreReleaseEnter(id, refresh_type));
  return scope.Run(trace::ResultExit, [&] {
    if (id == QIV_ALL_IMAGES) {
      while (!m_ImageMap.empty()) CancelAndDelete(m_ImageMap.begin()->second, /*cancel=*/true, refresh_type);
      return QIV_S_SUCCESS;
    }
    QivImageObject* image = GetQivImageObject(id);
    return image ? CancelAndDelete(*image, cancel, refresh_type) : QIV_E_INVALID_IMAGE_ID;
  });
}

// The image goes whatever the applet answers.
QivResultType JexQiv::CancelAndDelete(QivImageObject& image, bool cancel, uint32_t refresh_type) {
  const bool tells_applet = cancel && m_nFwImageState == FwImageState::AppletWindow;
  const QivResultType status = tells_applet ? m_pSession->QivCancel(image.m_traits.id) : QIV_S_SUCCESS;
  DeleteQivImageObject(image, refresh_type);
  return status;
}

void JexQiv::DeleteQivImageObject(QivImageObject& image, uint32_t refresh_type) {
  if (m_pClickMarkImage == &image) m_pClickMarkImage = nullptr;
  // A button of a pad that has given way to another picture is no longer on screen: its place, and the
  // presses on it, belong to what came after.
  const bool shown = !image.m_padButton || (m_bIndependentBtns && image.m_padButton->pad == m_nPadsShown);
  if (m_bIndependentBtns && shown) Discard(m_PressedButtons);
  if (image.m_padButton && shown) ForgetPadButton(image.m_padButton->place);

  // Only there: whatever else is on screen stays, the other buttons of a pad above all.
  const std::optional<RECT> place =
      shown ? DrawnPlaceOf("JexQiv::DeleteQivImageObject", image) : std::nullopt;
  image.FreeBuffers();
  m_ImageMap.erase(uint32_t{image.m_traits.id});
  if (!shown) return;
  m_spGlym->RefreshBackground(place ? &*place : nullptr, m_Props.WindowBackgroundColor, /*gdi=*/false,
                              refresh_type);
}

}  // namespace qiv
