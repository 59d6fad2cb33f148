// Showing images again, and taking them off the screen.

#include <utility>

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

    QivImageObject* image = GetQivImageObject(id);
    if (!image) return QIV_E_INVALID_IMAGE_ID;
    const bool shown =
        m_screen.Holds(*image) ? Present(*image, /*draw_background=*/true) : PresentAnew(*image);
    if (!shown) {
      scope.Note(Message::DisplayVideoFailed, trace::RepaintFailed());
      return QIV_E_CANNOT_DISPLAY_IMAGE;
    }
    RedrawClickMark(scope);
    return QIV_S_SUCCESS;
  });
}

// Only what holds the window is drawn: the window shows one picture at a time. Images that have given way to
// one that is gone cannot be shown by themselves.
QivResultType JexQiv::RepaintAllImages(const trace::Scope& scope) {
  if (!AnythingOnScreen()) {
    ShowBackground();
    return m_ImageMap.empty() ? QIV_E_INVALID_IMAGE_ID : QIV_E_CANNOT_DISPLAY_IMAGE;
  }

  QivResultType result = QIV_S_SUCCESS;
  bool first = true;
  for (const auto& [id, image] : m_ImageMap) {
    if (!m_screen.Holds(image)) continue;
    if (!Present(image, std::exchange(first, false))) {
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

// An image that has given way to another picture comes back only if it has a surface of its own. Else the
// window shows the background, and the renderer keeps the picture that holds it for when that is asked for.
bool JexQiv::PresentAnew(QivImageObject& image) {
  if (!image.m_pSurface) {
    ShowBackground();
    return false;
  }
  // Whatever the renderer could draw of it has replaced the picture before.
  TakeWindow();
  if (!Present(image, /*draw_background=*/true)) {
    LoseWindow();
    return false;
  }
  image.m_uShowing = m_screen.m_uShowing;
  return true;
}

void JexQiv::RedrawClickMark(const trace::Scope& scope) {
  if (!m_screen.m_pClickMarkImage) return;
  QivImageObject& image = *m_screen.m_pClickMarkImage;
  scope.Note(Message::DrawClickEffectInRepaint, trace::RepaintClickMark(&image, image.m_nPressed));

  // The mark of a press that has ended could not be taken away then.
  if (image.m_nPressed == kNothingPressed) {
    EraseClickMark(image);
    return;
  }
  // A press on a pad names a button of the pad, which need not be an element of the image, and the pad is
  // drawn again without the mark.
  const bool has_element = image.m_nPressed < std::ssize(image.m_pElements);
  if (m_screen.m_bPad || !has_element) return;
  if (const std::optional<RECT> place = DrawnPlaceOf(kRepaintName, image)) {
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
    if (id == QIV_ALL_IMAGES) return ReleaseAllImages(refresh_type);
    QivImageObject* image = GetQivImageObject(id);
    return image ? CancelAndDelete(*image, cancel, refresh_type) : QIV_E_INVALID_IMAGE_ID;
  });
}

// The applet hears of every image, whatever it answers, and the window is filled once. Only a fill that fails
// is a failure: then the images may still be on screen.
QivResultType JexQiv::ReleaseAllImages(uint32_t refresh_type) {
  const bool shown = AnythingOnScreen();
  for (auto& [id, image] : m_ImageMap) {
    if (m_nFwImageState == FwImageState::AppletWindow) m_pSession->QivCancel(id);
    image.FreeBuffers();
  }
  m_ImageMap.clear();
  EndPicture();
  return shown ? ClearPlace(nullptr, refresh_type) : QIV_S_SUCCESS;
}

// The image goes whatever the applet answers.
QivResultType JexQiv::CancelAndDelete(QivImageObject& image, bool cancel, uint32_t refresh_type) {
  const bool tells_applet = cancel && m_nFwImageState == FwImageState::AppletWindow;
  const QivResultType status = tells_applet ? m_pSession->QivCancel(image.m_traits.id) : QIV_S_SUCCESS;
  const QivResultType deleted = DeleteQivImageObject(image, refresh_type);
  return status != QIV_S_SUCCESS ? status : deleted;
}

// Only what the window shows is taken off it: an image that has given way touches nothing of what came after.
QivResultType JexQiv::DeleteQivImageObject(QivImageObject& image, uint32_t refresh_type) {
  if (m_screen.m_pClickMarkImage == &image) m_screen.m_pClickMarkImage = nullptr;
  const bool shown = m_screen.Holds(image);
  const std::optional<QivImageObject::PadButton> button = image.m_padButton;
  // Only there: whatever else is on screen stays, the other buttons of a pad above all.
  const std::optional<RECT> place = shown && !button ? DrawnPlaceOf(kReleaseName, image) : std::nullopt;
  image.FreeBuffers();
  m_ImageMap.erase(uint32_t{image.m_traits.id});
  if (!shown) return QIV_S_SUCCESS;
  if (button) return TakeOffPadButton(*button, refresh_type);

  EndPicture();
  return ClearPlace(place ? &*place : nullptr, refresh_type);
}

}  // namespace qiv
