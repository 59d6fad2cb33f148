// The life of the session object, of its renderer and of a session.

#include "core/jex_qiv.h"

#include "diag/debug_lines.h"
#include "diag/last_results.h"
#include "diag/trace.h"
#include "render/geometry.h"

namespace qiv {

// Each call builds a new object and nothing here remembers it, so the caller has to keep the
// pointer for as long as the object is needed.
std::shared_ptr<JexQiv> JexQiv::GetJexQiv() {
  return std::make_shared<JexQiv>();
}

JexQiv::JexQiv() {
  const trace::PlainScope scope(Function::JexQiv_Constructor);
}

// Members are destroyed in reverse order of declaration, so m_monitor goes before m_bImageOnScreen
// and the renderer, to both of which it was given plain pointers.
JexQiv::~JexQiv() {
  const trace::PlainScope scope(Function::JexQiv_Destructor);
}

QivResultType JexQiv::Init(uint32_t mode, uint32_t features, QivCaps& caps) {
  const trace::Scope scope(Function::JexQiv_Init, trace::CoreInitEnter(&caps));
  const auto exit = [&](QivResultType result) { return trace::CoreInitExit(caps, result); };
  return scope.Run(exit, [&] {
    // Stored before its own Init runs, so that after a failure there the renderer's last results
    // can still be read and Deinit still reaches it.
    m_spGlym = QivGlym::GetQivGlym(mode, (features & kFeatureCaption) != 0, (features & kFeatureBit1) != 0);
    if (m_spGlym) return m_spGlym->Init(caps, mode, /*use_overlay=*/true);

    OutputDebugStringA("JexQiv::Init:");
    DebugPrint("QivGLYM object is nullptr!\n");
    return QIV_E_MEMORY;
  });
}

QivResultType JexQiv::Deinit() {
  const trace::Scope scope(Function::JexQiv_Deinit, trace::PlainEnter());
  return scope.Run(trace::ResultExit, [&] { return m_spGlym ? m_spGlym->Deinit() : QIV_S_SUCCESS; });
}

void JexQiv::SetQivConfig(const QivConfig* config) {
  const trace::Scope scope(Function::JexQiv_SetQivConfig);
  if (config) {
    scope.Enter(
        trace::SetConfigEnter(config->MaxAllowedClicks, config->MaxCaptchaLength, config->QivEventActions));
    // The settings are copied, so the caller's struct may go away afterwards. A null pointer
    // leaves the earlier settings in force.
    m_Config = *config;
  } else {
    scope.Enter(trace::NullPointerPassed());
  }
  scope.Exit(trace::PlainExit());
}

QivResultType JexQiv::EstablishSession(const QivProps& props, std::shared_ptr<KyhIf> record) {
  const trace::Scope scope(Function::JexQivSession_EstablishSession, trace::PropsEnter(trace::Fields(props)));
  return scope.Run(trace::ResultExit, [&] {
    // Claimed before any member changes, so when no slot is free the object is just as it was and
    // needs no CloseSession.
    SessionSlot slot = ClaimSessionSlot();
    if (!slot) return QIV_E_MAX_QIV_SESSIONS_REACHED;

    m_bImageOnScreen = false;
    m_pKyhIf = std::move(record);
    const QivResultType status = SetUpSession(scope, props);
    // The slot stays in the local variable until the outcome is known, because storing it is what
    // makes IsEstablished true. The status may then still be an error code:
    // QIV_E_IMAGE_SPANNING_DISPLAYS comes with a session.
    if (GivesSession(status)) m_bSessionCounted = std::move(slot);
    return status;
  });
}

// Opens the channel to the applet first and the renderer's session second. It uses m_spGlym
// without a check, so Init must have succeeded in making a renderer.
QivResultType JexQiv::SetUpSession(const trace::Scope& scope, const QivProps& props) {
  m_pSession = std::make_unique<JexQivSession>();
  if (const QivResultType status = m_pSession->EstablishSession(props, *m_pKyhIf); status != QIV_S_SUCCESS) {
    scope.Note(Message::QIVEstablishSessionFailed, trace::ChannelFailed());
    return status;
  }

  // Copied before the renderer is called, since the renderer gets a pointer to this member and
  // Window() reads the handle from it.
  m_Props = props;
  scope.Note(Message::CreatingGlymSession, trace::CreatingGlymSession());
  QivCaps window_caps = 0;
  const QivResultType status = m_spGlym->EstablishSession(&m_Props, m_uSessionHandle, &window_caps);
  // Saved at once, because the CloseSession call below uses the renderer again and could replace
  // its last results.
  g_LastGlymHResult = LastHResult();
  g_LastGlymStatus = LastGlymStatus();

  if (GivesSession(status)) {
    scope.Note(Message::PassedWithGlymHandle, trace::GlymSessionCreated(m_uSessionHandle));
    return status;
  }
  // Only this failure is cleaned up here; after the others the channel object stays until the
  // caller closes the session. The slot is still held by EstablishSession, so there is none to
  // give back at this point.
  if (status == QIV_E_CANNOT_DISPLAY_IMAGE) CloseSession(/*valid=*/false);
  scope.Note(Message::QIVEstablishSessionFailed, trace::GlymSessionFailed());
  return status;
}

QivResultType JexQiv::CloseSession(bool valid) {
  const trace::Scope scope(Function::JexQivSession_CloseSession, trace::CoreCloseEnter(valid));

  // The monitor goes first: while it is stuck in a query, everything that touches the renderer would wait.
  m_monitor.Stop("JexQiv::CloseSession");
  // Images are released while both the renderer and the channel still exist, since a release may
  // cancel at the applet and paint the background.
  ReleaseImageEx(QIV_ALL_IMAGES, /*cancel=*/true, REFRESH_BK_D3D_FILL);
  // IsEstablished has to be asked before the slot is reset below, or the background would not be
  // refreshed. The renderer object itself is kept, so its last results can still be traced at the
  // end.
  if (m_spGlym) m_spGlym->CloseSession(/*refresh_background=*/IsEstablished());
  if (m_pSession) m_pSession->CloseSession();
  m_pSession.reset();
  if (valid) m_bSessionCounted.reset();

  scope.Exit(trace::CoreCloseExit(LastHResult(), LastGlymStatus(), QIV_S_SUCCESS));
  return QIV_S_SUCCESS;
}

QivResultType JexQiv::WindowMove() {
  const trace::Scope scope(Function::JexQiv_WindowMove, trace::PlainEnter());
  return scope.Run(trace::ResultExit, [&] {
    if (!IsEstablished()) return QIV_E_INVALID_SESSION;
    // What counts is the side effect: the renderer notes the window's monitor.
    QivCaps window_caps = 0;
    // The capabilities are dropped, and any success code, S_FALSE included, counts as success.
    return FAILED(m_spGlym->CanQivImageBeDisplayedInWindow(&window_caps, Window())) ? QIV_E_FAILURE
                                                                                    : QIV_S_SUCCESS;
  });
}

QivResultType JexQiv::RegisterEvents(QivEventCallback callback, uint64_t context) {
  static constexpr char kName[] = "JexQiv::RegisterEvents";
  const trace::Scope scope(Function::JexQiv_RegisterEvents, trace::PlainEnter());
  return scope.Run(trace::ResultExit, [&] {
    if (!IsEstablished()) return QIV_E_INVALID_SESSION;
    // A null callback means unregister. A second callback is refused rather than put in place of
    // the first, so a caller has to unregister in between.
    if (!callback) {
      if (!m_monitor.IsRegistered()) return QIV_E_NO_EVENTS_REGISTERED;
      m_monitor.Stop(kName);
      return QIV_S_SUCCESS;
    }
    if (m_monitor.IsRegistered()) return QIV_E_UNREGISTER_CALLBACK_FIRST;

    const QivEventRecord record{0, m_Props.AppletInstanceId, m_uSessionHandle, 0, context};
    // The monitor gets the bare address of the renderer and of m_bImageOnScreen, and so must be
    // stopped before either goes away; CloseSession does that first.
    const bool started = m_monitor.Start({m_spGlym.get(), &m_bImageOnScreen, callback, record}, kName);
    return started ? QIV_S_SUCCESS : QIV_E_REGISTER_EVENT_FAIL;
  });
}

// The pointer stays good while other images are added or removed, as a std::map does not move its
// entries, but it dies with its own entry.
QivImageObject* JexQiv::GetQivImageObject(uint32_t id) {
  const auto entry = m_ImageMap.find(id);
  return entry != m_ImageMap.end() ? &entry->second : nullptr;
}

std::optional<RECT> JexQiv::ClientRect(const char* caller) const {
  RECT client;
  if (GetClientRect(Window(), &client)) return client;
  PrintFailedCall(caller, "GetClientRect");
  return std::nullopt;
}

// Only the image's size must fit; the renderer centres it whatever its position.
QivResultType JexQiv::Place(const char* caller, const RECT& image, bool scaled, Placement& placement) const {
  const std::optional<RECT> client = ClientRect(caller);
  if (!client) return QIV_E_WINAPI_FAILURE;
  // An exact fit passes: in a client area 400 wide, an image of 400 is accepted and one of 401
  // refused. The test holds for stretched images too, and a refusal leaves `placement` untouched.
  if (Width(image) > Width(*client) || Height(image) > Height(*client)) return QIV_E_IMAGE_WINDOW_BOUNDS;
  placement = {image, *client, scaled};
  return QIV_S_SUCCESS;
}

std::optional<RECT> JexQiv::PlaceOf(const char* caller, const QivImageObject& image) const {
  // The client area is measured on each call, so the place follows a window that has been resized
  // since the image was added.
  const std::optional<RECT> client = ClientRect(caller);
  return client ? std::optional(GetDestRectCentered(image.m_rcImage, *client)) : std::nullopt;
}

// Where the renderers draw an image that is not a button of a pad: presses find it and its elements there,
// and a release fills it. A stretched image covers the whole client area; its rectangle is one pixel smaller,
// and centred it would lie one pixel off.
std::optional<RECT> JexQiv::DrawnPlaceOf(const char* caller, const QivImageObject& image) const {
  return image.m_bScaled ? ClientRect(caller) : PlaceOf(caller, image);
}

}  // namespace qiv
