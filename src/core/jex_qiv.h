// JexQiv, the session object behind every exported function that takes a session handle. The process has one.
//
// It owns the renderer, the channel to the applet, the images with their clicks, and the event monitor. The
// exports have checked its arguments, and call it under the API lock. jexQiv.h tells what each operation
// means.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

#include "applet/jex_qiv_session.h"
#include "core/event_monitor.h"
#include "core/image_object.h"
#include "core/screen.h"
#include "core/session_slot.h"
#include "jexQiv.h"
#include "platform/handles.h"
#include "render/qiv_glym.h"

namespace qiv {

struct QivConfig {
  uint32_t MaxAllowedClicks = 0;
  uint32_t MaxCaptchaLength = 0;
  uint32_t QivEventActions = 0;  // not used
};

// Bits of the registry's feature word.
inline constexpr uint32_t kFeatureCaption = 0x1;
inline constexpr uint32_t kFeatureBit1 = 0x2;

// Whether this answer of EstablishSession comes with a session.
constexpr bool GivesSession(QivResultType status) {
  return status == QIV_S_SUCCESS || status == QIV_E_IMAGE_SPANNING_DISPLAYS;
}

class JexQiv {
 public:
  static std::shared_ptr<JexQiv> GetJexQiv();

  JexQiv();
  JexQiv(const JexQiv&) = delete;
  JexQiv& operator=(const JexQiv&) = delete;
  ~JexQiv();

  // The renderer and the session: jex_qiv.cpp.
  QivResultType Init(uint32_t mode, uint32_t features, QivCaps& caps);
  QivResultType Deinit();
  void SetQivConfig(const QivConfig* config);
  // After a failure other than QIV_E_MAX_QIV_SESSIONS_REACHED, or an exception, call CloseSession(false).
  QivResultType EstablishSession(const QivProps& props, std::shared_ptr<KyhIf> record);
  // May be repeated, and does not throw. `valid` gives the machine's session slot back.
  QivResultType CloseSession(bool valid);
  QivResultType WindowMove();
  QivResultType RegisterEvents(QivEventCallback callback, uint64_t context);

  // Showing images: display.cpp, independent_buttons.cpp and frame_display.cpp.
  QivResultType DisplayImage(const QivImagePosition* position, QivCreateImageParameters& params);
  QivResultType DisplayImageEx(uint32_t type, uint32_t flags, const QivCreateImageParametersEx& params,
                               uint32_t params_length);
  QivResultType SetStreamKey(ByteView key);
  QivResultType SubmitFrame(uint32_t id, const QivImagePosition* position, ByteView buffer);

  // Showing them again, and taking them away: repaint.cpp.
  QivResultType RepaintImage(uint32_t id);
  QivResultType ReleaseImage(uint32_t id, uint32_t refresh_type);

  // Input: clicks.cpp and submission.cpp.
  QivResultType MouseDown(uint32_t id, QivPoint point);
  QivResultType MouseUp(uint32_t id, QivPoint point);
  QivResultType MouseUpEx(uint32_t id, QivPoint point);
  QivResultType Clear(uint32_t id);
  QivResultType Submit(uint32_t id, uint16_t captcha_length, const wchar_t* captcha);
  QivResultType SubmitAndGetResponse(uint32_t id, const uint32_t& response_size, uint8_t* response);
  QivResultType GetImageElementsIds(uint32_t id, uint32_t* element_ids, uint32_t& count, uint32_t operations);

  uint32_t SessionHandle() const { return m_uSessionHandle; }
  uint64_t AppletInstanceId() const { return m_Props.AppletInstanceId; }

  // The last results of the layers below; 0 for one that does not exist.
  uint32_t LastUfzStatus() const { return m_pSession ? m_pSession->UfzStatus() : 0; }
  uint32_t LastKyhError() const { return m_pKyhIf ? m_pKyhIf->m_nLastError : 0; }
  uint32_t LastHResult() const { return m_spGlym ? m_spGlym->GetLastHResult() : 0; }
  uint32_t LastGlymStatus() const { return m_spGlym ? m_spGlym->GetLastGlymStatus() : 0; }

 private:
  // Where the images on screen came from. Only the applet's own are cancelled when they are released.
  enum class FwImageState { None, AppletWindow, Frame };

  // The arguments of QIVCreateStdImageEx.
  struct ExtendedRequest {
    uint32_t type;
    uint32_t flags;
    const QivCreateImageParametersEx& params;
    uint32_t params_length;
  };

  // An image as the applet sent it. It is empty when the applet had none.
  struct FetchedImage {
    EncryptedImage View() const { return {{buffer.get(), size}, iv.data()}; }

    AlignedBuffer buffer;
    uint32_t size = 0;
    ImageIv iv{};
  };

  struct IndependentPad;

  bool IsEstablished() const { return m_bSessionCounted != nullptr; }
  HWND Window() const { return reinterpret_cast<HWND>(m_Props.WindowHandle); }
  QivImageObject* GetQivImageObject(uint32_t id);

  QivResultType SetUpSession(const trace::Scope& scope, const QivProps& props);

  // `caller` is the name under which a failed Windows call is logged.
  std::optional<RECT> ClientRect(const char* caller) const;
  QivResultType Place(const char* caller, const RECT& image, bool scaled, Placement& placement) const;
  QivResultType Place(const ExtendedRequest& request, Placement& placement) const;
  std::optional<RECT> PlaceOf(const char* caller, const QivImageObject& image) const;
  std::optional<RECT> DrawnPlaceOf(const char* caller, const QivImageObject& image) const;

  // What the window shows: screen.cpp.
  void TakeWindow(const Screen::PadLayout* pad = nullptr);
  void EndPicture();
  void LoseWindow();
  bool AnythingOnScreen() const;
  void ShowBackground();
  QivResultType ClearPlace(const RECT* place, uint32_t refresh_type);
  QivResultType TakeOffPadButton(const QivImageObject::PadButton& button, uint32_t refresh_type);

  QivResultType RequestExtended(const ExtendedRequest& request, uint32_t element, MutableBytes reply);
  QivResultType FetchImage(const WindowReply& reply, FetchedImage& image);
  QivResultType UseKeyOf(const WindowReply& reply);
  QivResultType UseKey(ByteView key);
  QivResultType GetLocalQivImageFromFwAndDisplay(const WindowReply& reply, const Placement& placement,
                                                 const QivImgButton& button, ComPtr<IUnknown>& surface);
  QivResultType DisplayWholeImage(const ExtendedRequest& request);
  ImageTraits TraitsOf(const ExtendedRequest& request, uint32_t id) const;
  // Of the picture that holds the window.
  QivImageObject& AddImage(const ImageTraits& traits, const Placement& placement, ComPtr<IUnknown> surface,
                           const auto& elements) {
    QivImageObject image;
    image.Init(traits, placement, std::move(surface));
    image.SetElements(elements);
    image.m_uShowing = m_screen.m_uShowing;
    return m_ImageMap.emplace(traits.id, std::move(image)).first->second;
  }

  QivResultType DisplayIndependentButtons(const ExtendedRequest& request);
  QivResultType FetchButtons(IndependentPad& pad);
  QivResultType FetchIndependentPinpadButtonImageFromFw(IndependentPad& pad, uint32_t index);
  QivResultType FetchStrip(IndependentPad& pad);
  QivResultType LayOutButtons(IndependentPad& pad) const;
  QivResultType ComposePad(const IndependentPad& pad);
  void AddButtons(const IndependentPad& pad);

  bool Present(const QivImageObject& image, bool draw_background);
  bool PresentAnew(QivImageObject& image);
  QivResultType RepaintAllImages(const trace::Scope& scope);
  void RedrawClickMark(const trace::Scope& scope);
  QivResultType ReleaseImageEx(uint32_t id, bool cancel, uint32_t refresh_type);
  QivResultType ReleaseAllImages(uint32_t refresh_type);
  QivResultType CancelAndDelete(QivImageObject& image, bool cancel, uint32_t refresh_type);
  QivResultType DeleteQivImageObject(QivImageObject& image, uint32_t refresh_type);

  QivResultType FindLiveImage(uint32_t id, QivImageObject*& image);
  QivResultType FindClickableImage(uint32_t id, QivImageObject*& image);
  bool IsOnMonitor(QivPoint point) const;
  bool PressImage(QivImageObject& image, QivPoint point);
  bool PressPadButton(QivImageObject& image, QivPoint point);
  bool ReleaseOnPlainImage(QivImageObject& image, QivPoint point);
  bool ReleaseOnButton(QivImageObject& image, QivPoint point);
  bool IsOnPadButton(int32_t button, QivPoint point) const;
  void DrawClickMark(QivImageObject& image, const RECT& rect);
  void EraseLeftOverMark();
  void EraseClickMark(const QivImageObject& image);

  QivResultType SendClicks(const QivImageObject& image, uint8_t sub_command,
                           const uint32_t* response_size = nullptr, uint8_t* response = nullptr);
  QivResultType SendCaptcha(uint16_t length, const wchar_t* text);
  void ForgetClicks(QivImageObject& image);
  bool HasPadPresses(const QivImageObject& image) const;

  SessionSlot m_bSessionCounted;  // held while a session is established
  QivProps m_Props{};
  uint32_t m_uSessionHandle = 0;
  QivConfig m_Config;

  std::shared_ptr<QivGLYM> m_spGlym;
  std::shared_ptr<KyhIf> m_pKyhIf;  // shared: the instance map may drop a record that the channel still uses
  std::unique_ptr<JexQivSession> m_pSession;

  std::map<uint32_t, QivImageObject> m_ImageMap;
  FwImageState m_nFwImageState = FwImageState::None;
  Screen m_screen;

  std::atomic<bool> m_bImageOnScreen = false;  // the monitor thread reads it
  EventMonitor m_monitor;
};

}  // namespace qiv
