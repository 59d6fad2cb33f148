// The values that the trace events carry on each road that a host takes, field by field.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>
#include <thread>

#include "render/qiv_caps.h"
#include "sim/display/image.h"
#include "sim/display/machine.h"
#include "sim/display/rectangles.h"
#include "sim/driver/driver.h"
#include "support/event_table.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using namespace std::chrono_literals;
using sim::Height;
using sim::Width;

// What framing adds to the payload of a request, and the room that a reply takes beyond its data.
constexpr uint32_t kRequestFraming = 19;
constexpr uint32_t kReplyFraming = 14;

// Payloads and replies of the applet's messages, in bytes.
constexpr uint32_t kStandardWindowPayload = 50;  // without a logo
constexpr uint32_t kExtendedWindowPayload = 4;   // and the block, as long as the host says it is
constexpr uint32_t kChunkPayload = 9;
constexpr uint32_t kCancelPayload = 1;
constexpr uint32_t kInputPayload = 2;  // and the clicks or buttons
constexpr uint32_t kClickSize = 4;
constexpr uint32_t kPadReply = 308;
// The sub-commands of the window requests, which the applet's replies repeat.
constexpr uint8_t kStandardWindow = 1;
constexpr uint8_t kExtendedWindow = 6;

// What a frame's elements are marked with: a square of white.
constexpr uint16_t kFrameMarkSize = 16;
constexpr COLORREF kFrameMarkColor = 0xFFFFFF;
constexpr COLORREF kNoColor = 0xFFFFFFFF;

constexpr QivCaps kDisplayCaps = QIV_CAPS_NUVG_ADAPTER | QIV_CAPS_NUVG_DISPLAY | QIV_CAPS_PRIMARY_DISPLAY;
constexpr QivCaps kWindowCaps = kDisplayCaps | QIV_CAPS_WINDOW_ON_DISPLAY | QIV_CAPS_WINDOW_INSIDE_DISPLAY |
                                QIV_CAPS_WINDOW_DISPLAY_FOUND | QIV_CAPS_WINDOW_FITS;

uint32_t RowSize(LONG width) {
  return static_cast<uint32_t>(width) * sizeof(sim::Pixel);
}

// As the simulated video memory lays out rows.
uint32_t PitchOf(LONG width) {
  return sim::PitchOf(static_cast<UINT>(width));
}

RECT Sized(LONG left, LONG top, LONG width, LONG height) {
  return {left, top, left + width, top + height};
}

// The order of the rectangles of Enter events.
FieldRun Edges(const RECT& rect) {
  return {{rect.top, rect.left, rect.bottom, rect.right}};
}

// The order of the rectangles of the renderers' progress events.
FieldRun LeftFirst(const RECT& rect) {
  return {{rect.left, rect.top, rect.right, rect.bottom}};
}

FieldRun PropsOf(const QivProps& props) {
  return {{uint64_t{props.WindowHandle}, uint32_t{props.WindowBackgroundColor},
           uint64_t{props.AppletInstanceId}}};
}

FieldRun StyleOf(const QivCreateImageParameters& p) {
  return {{p.Reserved0,   p.QivImageType,      p.Reserved1,     p.AppParam,     p.ImageWidth,
           p.ImageHeight, p.FrameBorderWidth,  p.ButtonWidth,   p.ButtonHeight, p.ButtonBorderWidth,
           p.FontType,    p.TextLength,        p.QivImageColor, p.FrameColor,   p.FrameBorderColor,
           p.ButtonColor, p.ButtonBorderColor, p.FontColor,     p.LogoWidth,    p.LogoHeight}};
}

// An extended block in the shape of a standard one: no position, type or text, and the six colours in the
// place of its six.
FieldRun ExtendedStyleOf(uint32_t session, uint32_t type, const QivCreateImageParametersEx& p,
                         uint32_t length) {
  std::vector<FieldValue> values = {session, 0, 0, 0, type, 0, p.AppParam, p.ImageWidth, p.ImageHeight};
  values.insert(values.end(), {p.FrameBorderWidth, p.ButtonWidth, p.ButtonHeight, p.ButtonBorderWidth, 0, 0});
  values.insert(values.end(), {p.ExColor0, p.ExColor1, p.ExColor2, p.ExColor3, p.ExColor4, p.ExColor5});
  values.insert(values.end(), QIV_BUTTON_COUNT, FieldValue(0));  // no distinct colours
  values.insert(values.end(), {false, 0, 0, length, 0, 0});
  return {values};
}

// The click mark that the renderer is given with an image: its size and colour.
struct Mark {
  uint16_t width;
  uint16_t height;
  COLORREF color;
};

EventTable Twice(const EventTable& once) {
  EventTable table = once;
  return table += once;
}

// A colour as Direct3D 9 fills with it.
uint32_t Opaque(COLORREF color) {
  return 0xFF000000 | GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
}

class TraceValues : public RendererTest {
 protected:
  // The name under which this renderer traces one of its operations.
  static std::string Own(std::string_view operation) {
    return (IsD3D11() ? "QivGLYMDX11::" : "QivGLYMDX9::") + std::string(operation);
  }

  HWND Window() const { return m_window.Handle(); }

  RECT Client() const {
    RECT client{};
    GetClientRect(Window(), &client);
    return client;
  }

  // Where the renderer places an image of that size at the centre of the window.
  RECT Centred(const RECT& image) const {
    const RECT client = Client();
    return Sized((Width(client) - Width(image)) / 2, (Height(client) - Height(image)) / 2, Width(image),
                 Height(image));
  }

  // The first load in the process, which makes the session object, and the opening of the applet instance.
  EventTable Initialised() const {
    EventTable table;
    if (IsD3D11()) table.push_back({"QIVInit", "Enter", {0, kAppletId}});
    table += {{"JexQiv::JexQiv", "Enter"},
              {"JexQiv::JexQiv", "Exit"},
              {"QIVLoad", "Enter"},
              {"JexQiv::Init", "Enter", {kAny}}};
    if (IsD3D11()) table += {{"IsHwDrmSupported", "Enter"}, {"IsHwDrmSupported", "Exit"}};
    table += {{"QivGlym::GetQivGlym", "Exit"}, {Own("InitGfxService"), "Enter", {true}}};
    table += WindowCheck(nullptr);
    table += {{Own("InitGfxService"), "Exit", {kDisplayCaps, S_OK}},
              {"JexQiv::Init", "Exit", {kDisplayCaps, QIV_S_SUCCESS}},
              {"JexQiv::SetQivConfig", "Enter", {127, 127, 0}},
              {"JexQiv::SetQivConfig", "Exit"},
              {"QIVLoad", "KYH Load Success"},
              {"QIVLoad", "Exit", {QIV_S_SUCCESS}},
              {"QIVKyhInit", "Exit", {m_instance, QIV_S_SUCCESS}}};
    if (IsD3D11()) table.push_back({"QIVInit", "Exit", {m_instance, QIV_S_SUCCESS}});
    return table;
  }

  // The adapter walk, and for a window the test of its place on the simulated monitor.
  EventTable WindowCheck(HWND window) const {
    EventTable table = {{Own("CanQivImageBeDisplayedInWindow"), "Enter", {window}},
                        {Own("GetQivHardwareId"), "Enter", {window}}};
    if (!window) {
      return table += {{Own("GetQivHardwareId"), "Exit", {kDisplayCaps, S_OK, 0}},
                       {Own("CanQivImageBeDisplayedInWindow"), "Exit", {kDisplayCaps, S_OK}}};
    }
    RECT placed{};
    GetWindowRect(window, &placed);
    const RECT work_area = sim::CurrentMachine().adapters.at(0).outputs.at(0)->work_area;
    return table += {{"QivGlym::IsIntersect", "Enter", {Edges(placed), Edges(work_area)}},
                     {"QivGlym::IsIntersect", "Exit", {1}},
                     {Own("GetQivHardwareId"), "Exit", {kWindowCaps, S_OK, 0}},
                     {Own("CanQivImageBeDisplayedInWindow"),
                      "Exit",
                      {kWindowCaps | QIV_CAPS_OVERLAY_SUPPORTED, S_OK}}};
  }

  EventTable Established() const {
    const QivProps props = m_window.Props(m_instance);
    EventTable table = {{"QIVEstablishSession", "Enter", {PropsOf(props)}},
                        {"JexQivSession::EstablishSession", "Enter", {PropsOf(props)}},
                        {"JexQivSession::JexQivSession", "Enter"},
                        {"JexQivSession::JexQivSession", "Exit"},
                        {"JexQivSession::EstablishSession", "Enter", {PropsOf(props)}},
                        {"JexQivSession::EstablishSession", "Create session", {0}},
                        {"JexQivSession::EstablishSession", "Exit", {QIV_S_SUCCESS}},
                        {"JexQivSession::EstablishSession", "Creating GLYM Session"},
                        {Own("EstablishSession"), "Enter", {PropsOf(props)}}};
    table += WindowCheck(Window());
    table += {
        {Own("CreateD3DDevice"), "Enter", {Window(), true}},
        {Own("GetContentProtectionCaps"), "Enter"},
        {Own("GetContentProtectionCaps"), "Exit", {S_OK}},
        {Own("CreateD3DDevice"), "Exit", {S_OK}},
        {Own("InitAuthSession"), "Enter"},
        {Own("InitAuthSession"), "Exit", {S_OK}},
        {Own("InitializeCryptoSession"), "Enter"},
        {Own("InitializeCryptoSession"), "Exit", {S_OK}},
        {Own("ConfigureCryptoSession"), "Enter", {0}},
        {Own("ConfigureCryptoSession"), "Exit", {S_OK}},
        {Own("InitializeGLYMDevice"), "Enter"},
        {Own("InitializeGLYMDevice"), "Exit", {S_OK}},
        {Own("DoCryptoSession"), "Enter"},
        {Own("DoCryptoSession"), "Forcing heavy mode SUCCEEDED"},
        {Own("DoCryptoSession"), "GetGlymHandle succeeded", {m_session}},
        {Own("DoCryptoSession"), "Exit", {m_session, S_OK}},
        {Own("EstablishSession"), "QIV_MSG_GLYM_KEY_EXCHG_COMPLETE_READY_TO_DECRYPT"},
        {Own("RefreshBackground"), "Enter", {IsD3D11() ? "Null pointer passed." : "Pointer Passed Is NULL"}}};
    table += IsD3D11() ? PresentedTwice() : FilledTwice(RECT{});
    return table += {{Own("RefreshBackground"), "Exit", {S_OK}},
                     {Own("EstablishSession"), "Exit", {S_OK, QIV_S_SUCCESS}},
                     {"JexQivSession::EstablishSession", "Passed with GLYM handle", {m_session}},
                     {"JexQivSession::EstablishSession", "Exit", {QIV_S_SUCCESS}},
                     {"QIVEstablishSession", "Exit", {m_session, QIV_S_SUCCESS}}};
  }

  // Direct3D 11 presents each picture into both buffers of its flip chain.
  EventTable PresentedTwice() const {
    return Twice({{Own("DisplayVideo"), "Enter", {nullptr, Edges(Client()), false, false, 0}},
                  {Own("DisplayVideo"), "Exit", {S_OK}}});
  }

  // So does Direct3D 9 when it fills the background; an empty rectangle stands for all of it.
  EventTable FilledTwice(const RECT& rect) const {
    return Twice({{"QivGLYMDX9::FillColor", "Enter", {Edges(rect), Opaque(kBackground)}},
                  {"QivGLYMDX9::FillColor", "Exit", {S_OK}}});
  }

  // One exchange with the applet, which answers with `reply` bytes of data. A reply for the caller has a
  // destination; one that is only checked has none.
  static EventTable Exchange(uint32_t payload, uint32_t reply, bool for_caller) {
    const FieldValue destination = for_caller ? FieldValue(kAny) : FieldValue(nullptr);
    return {{"JexQivSession::KyhSendRecv",
             "Enter",
             {kAny, payload + kRequestFraming, kAny, reply + kReplyFraming, kAny, destination, destination}},
            {"JexQivSession::KyhSendRecv", "KYH SendAndReceiveData returned", {0}},
            {"JexQivSession::KyhSendRecv", "Calling UFZ process resp"},
            {"QivUFZ::ValidateRespAndFlipToHBO", "QIVUFZ_RESP_OK"},
            {"JexQivSession::KyhSendRecv", "Exit", {QIV_S_SUCCESS}}};
  }

  // The encrypted image of that handle, fetched chunk by chunk.
  static EventTable Fetched(uint32_t handle, uint32_t size) {
    const uint32_t chunks = (size + sim::kMaxChunkSize - 1) / sim::kMaxChunkSize;
    EventTable table = {{"JexQivSession::GetImageFromFw", "Enter", {handle, size, kAny}},
                        {"JexQivSession::GetImageFromFw", "Number of chunks", {chunks}}};
    for (uint32_t offset = 0; offset < size; offset += sim::kMaxChunkSize) {
      table += Exchange(kChunkPayload, std::min(size - offset, sim::kMaxChunkSize), true);
      table.push_back({"JexQivSession::GetImageFromFw", "KYHSendRecv successful"});
    }
    table.push_back({"JexQivSession::GetImageFromFw", "Exit", {QIV_S_SUCCESS}});
    return table;
  }

  // The window reply's size field, as its four bytes read on this machine.
  static uint32_t AsSent(uint32_t size) {
    return size >> 24 | (size >> 8 & 0xFF00) | (size << 8 & 0xFF0000) | size << 24;
  }

  EventTable KeySet() const { return {{Own("SetNewKey"), "Enter"}, {Own("SetNewKey"), "Exit", {S_OK}}}; }

  static EventTable CentredIn(const RECT& image, const RECT& window, const RECT& centred) {
    return {{"GetDestRectCentered", "Enter", {Edges(image), Edges(window)}},
            {"GetDestRectCentered", "Exit", {Edges(centred)}}};
  }

  // The decryption of an image that is placed at `image`, from `source`, and on Direct3D 11 its presentation.
  EventTable Decrypted(const RECT& image, uint32_t size, const Mark& mark, const FieldValue& source) const {
    const RECT client = Client();
    const LONG width = Width(image);
    const LONG height = Height(image);
    EventTable table = {
        {Own("DoDecryptionBlt"),
         "Enter",
         {kAny, source, size, Edges(image), 1, true, false, Edges(client), mark.width, mark.height,
          mark.color}},
        {Own("DoDecryptionBlt"), "Display image dimension", {LeftFirst(IsD3D11() ? client : image)}},
        {Own("DoDecryptionBlt"), "Display image info", {1, width, height}},
        {Own("GetStride"), "Enter", {kAny}}};
    const uint32_t pitch = PitchOf(width);
    if (!IsD3D11()) {
      table += {{Own("GetStride"), "Exit", {pitch}},
                {Own("DoDecryptionBlt"), "Dx dst pitch info", {pitch, pitch * height}},
                {Own("DoDecryptionBlt"),
                 "Display system info DX9",
                 {size, pitch * height, sim::CurrentMachine().buffer_alignment,
                  sim::CurrentMachine().block_alignment}},
                {Own("GetStride"), "Enter", {kAny}},
                {Own("GetStride"), "Exit", {RowSize(width)}},
                {Own("DoDecryptionBlt"), "src pitch info", {RowSize(width), RowSize(width) * height}}};
      // What the window showed gives way at once; the image appears when it is presented.
      table += FilledTwice(RECT{});
      return table += {{Own("DoDecryptionBlt"), "Exit", {S_OK}}};
    }
    table += {{Own("GetStride"), "Exit", {S_OK}},
              {Own("DoDecryptionBlt"),
               "Display system info DX11",
               {size, pitch * height, sim::CurrentMachine().block_alignment}},
              {"QivGLYMDX11::DoVideoProcessorBlt",
               "Enter",
               {Edges(image), kAny, false, Edges(client), mark.width, mark.height, mark.color}}};
    table += CentredIn(image, client, Centred(image));
    table += {{"QivGLYMDX11::DoVideoProcessorBlt",
               "QIV_MSG_DISPLAY_TEXTURE_INFO",
               {mark.height, mark.width, RowSize(mark.width)}},
              {"QivGLYMDX11::VPBltAndDisplayImage", "Enter", {1}}};
    table += PresentedTwice();
    return table += {{"QivGLYMDX11::VPBltAndDisplayImage", "Exit", {S_OK}},
                     {"QivGLYMDX11::DoVideoProcessorBlt", "Exit", {S_OK}},
                     {Own("DoDecryptionBlt"), "Exit", {S_OK}}};
  }

  // A repaint of one image at its own size. Only Direct3D 9 keeps the decrypted surface in the image.
  EventTable Repainted(uint32_t id, const RECT& image) const {
    const RECT client = Client();
    const RECT centred = Centred(image);
    EventTable table = {{"QIVRepaintImage", "Enter", {m_session, id}},
                        {"JexQiv::RepaintImage", "Enter", {id}}};
    table += CentredIn(image, client, centred);
    table += Shown(centred);
    return table +=
           {{"JexQiv::RepaintImage", "Exit", {QIV_S_SUCCESS}}, {"QIVRepaintImage", "Exit", {QIV_S_SUCCESS}}};
  }

  // An image presented again with its background, placed at `place`, which Direct3D 9 centres once more, and
  // draws into both buffers of its overlay.
  EventTable Shown(const RECT& place) const {
    const FieldValue surface = IsD3D11() ? FieldValue(nullptr) : FieldValue(kAny);
    EventTable table = {{Own("DisplayVideo"), "Enter", {surface, Edges(place), false, true, 0}}};
    if (!IsD3D11()) {
      table.push_back({"QivGLYMDX9::DisplayVideo", "Strech rect dimension", {LeftFirst(place)}});
      EventTable drawn = {{"QivGLYMDX9::FillColor", "Enter", {Edges(RECT{}), Opaque(kBackground)}},
                          {"QivGLYMDX9::FillColor", "Exit", {S_OK}}};
      drawn += CentredIn(place, Client(), Centred(place));
      table += Twice(drawn);
    }
    return table += {{Own("DisplayVideo"), "Exit", {S_OK}}};
  }

  // A press on an element of an image shown at its own size, with its mark, and the release there.
  EventTable Clicked(uint32_t id, const RECT& image, const RECT& button, POINT point, COLORREF mark,
                     COLORREF background) const {
    const RECT client = Client();
    const RECT centred = Centred(image);
    RECT on_screen = button;
    OffsetRect(&on_screen, centred.left, centred.top);
    EventTable table = {{"JexQiv::MouseDown", "Enter", {id, point.x, point.y}}};
    table += CentredIn(image, client, centred);
    table += {{Own("DrawClickEffect"), "Enter", {Window(), Edges(on_screen), mark, background, 1.0f, 1.0f}}};
    if (IsD3D11()) {
      table.push_back({"QivGLYMDX11::VPBltAndDisplayImage", "Enter", {2}});
      table += PresentedTwice();
      table.push_back({"QivGLYMDX11::VPBltAndDisplayImage", "Exit", {S_OK}});
    }
    table += {{Own("DrawClickEffect"), "Exit"}, {Own("EraseClickEffect"), "Enter"}};
    if (IsD3D11()) {
      table.push_back({"QivGLYMDX11::VPBltAndDisplayImage", "Enter", {1}});
      table += PresentedTwice();
      table.push_back({"QivGLYMDX11::VPBltAndDisplayImage", "Exit", {S_OK}});
    } else {
      table += Shown(image);
    }
    table.push_back({Own("EraseClickEffect"), "Exit", {S_OK}});
    return table += CentredIn(image, client, centred);
  }

  // The cancel that the applet is sent for an image of its own, and the window's background in its place.
  EventTable Cancelled(uint32_t id) const {
    EventTable table = {{"JexQivSession::QivCancel", "Enter", {id}}};
    table += Exchange(kCancelPayload, 0, false);
    return table += {{"JexQivSession::QivCancel", "Exit", {QIV_S_SUCCESS}}};
  }

  // The background filled in where a released image was drawn, by what the renderer does there.
  EventTable Refilled(const RECT& place, const EventTable& filling) const {
    EventTable table = {
        {Own("RefreshBackground"), "Enter", {Edges(place), kBackground, false, REFRESH_BK_D3D_FILL}}};
    table += filling;
    return table += {{Own("RefreshBackground"), "Exit", {S_OK}}};
  }

  // The background filled in over the whole window, which no longer shows any image.
  EventTable RefilledWhole() const {
    EventTable table = {
        {Own("RefreshBackground"), "Enter", {IsD3D11() ? "Null pointer passed." : "Pointer Passed Is NULL"}}};
    table += IsD3D11() ? PresentedTwice() : FilledTwice(RECT{});
    return table += {{Own("RefreshBackground"), "Exit", {S_OK}}};
  }

  // Direct3D 9 shows the pad that it composed over the whole window.
  EventTable ComposedPadShown() const {
    return {{"QivGLYMDX9::DisplayVideo", "Enter", {kAny, Edges(Client()), false, false, 0}},
            {"QivGLYMDX9::DisplayVideo", "Strech rect dimension", {LeftFirst(Client())}},
            {"QivGLYMDX9::DisplayVideo", "Exit", {S_OK}}};
  }

  // QIVReleaseImage, under the function id whose text is "QIVRepaintImage", with the applet's cancel and
  // the fill of each of the images.
  EventTable Released(uint32_t id, const EventTable& images) const {
    EventTable table = {{"QIVRepaintImage", "Enter", {m_session, id}},
                        {"ReleaseImage", "Enter", {m_session, id}},
                        {"ReleaseImage", "Enter", {id, REFRESH_BK_D3D_FILL}}};
    table += images;
    return table += {{"ReleaseImage", "Exit", {QIV_S_SUCCESS}},
                     {"ReleaseImage", "Exit", {QIV_S_SUCCESS}},
                     {"QIVRepaintImage", "Exit", {QIV_S_SUCCESS}}};
  }

  EventTable Submitted(uint32_t id, uint8_t type, uint32_t input_size) const {
    EventTable table = {{"QIVSubmitInput", "Enter"},
                        {"JexQiv::Submit", "Enter", {id, 0, "Pin Not Show"}},
                        {"JexQivSession::SubmitClickInput", "Enter", {type}}};
    table += Exchange(kInputPayload + input_size, 0, false);
    return table += {{"JexQivSession::SubmitClickInput", "Exit"},
                     {"JexQiv::Submit", "Exit", {QIV_S_SUCCESS}},
                     {"QIVSubmitInput", "Exit", {QIV_S_SUCCESS}}};
  }

  EventTable Closed() const {
    EventTable table = {{"QIVCloseSession", "Enter", {m_session}},
                        {"JexQivSession::CloseSession", "Enter", {true}},
                        {"ReleaseImage", "Enter", {QIV_ALL_IMAGES, REFRESH_BK_D3D_FILL}},
                        {"ReleaseImage", "Exit", {QIV_S_SUCCESS}},
                        {Own("CloseSession"), "Enter", {true}}};
    if (IsD3D11()) {
      table += {{"QivGLYMDX11::CleanupObjects", "Enter"},
                {"QivGLYMDX11::CleanupObjects", "Exit"},
                {"QivGLYMDX11::DestroyAuthSession", "Enter"},
                {"QivGLYMDX11::DestroyAuthSession", "Exit"},
                {"QivGLYMDX11::DestroyAuthChannel", "Enter"},
                {"QivGLYMDX11::DestroyAuthChannel", "Exit"},
                {"QivGLYMDX11::QivGLYMDX11::DestroyD3D", "Enter"},
                {"QivGLYMDX11::QivGLYMDX11::DestroyD3D", "Exit"},
                {"QivGLYMDX11::RefreshBackground", "Enter", {"Null pointer passed."}}};
    } else {
      table += {{"QivGLYMDX9::ReleaseResources", "Enter"},
                {"QivGLYMDX9::QivGLYMDX9::DestroyGLYMDevice", "Enter"},
                {"QivGLYMDX9::QivGLYMDX9::DestroyGLYMDevice", "Exit"},
                {"QivGLYMDX9::QivGLYMDX9::DestroyCryptoSession", "Enter"},
                {"QivGLYMDX9::DestroyAuthSession", "Enter"},
                {"QivGLYMDX9::DestroyAuthSession", "Exit"},
                {"QivGLYMDX9::DestroyAuthChannel", "Enter"},
                {"QivGLYMDX9::DestroyAuthChannel", "Exit"},
                {"QivGLYMDX9::QivGLYMDX9::DestroyD3D", "Enter"},
                {"QivGLYMDX9::QivGLYMDX9::DestroyD3D", "Exit"},
                {"QivGLYMDX9::ReleaseResources", "Exit"},
                {"QivGLYMDX9::RefreshBackground", "Enter", {"Pointer Passed Is NULL"}}};
    }
    return table += {{Own("RefreshBackground"), "Exit", {S_OK}},
                     {Own("CloseSession"), "Exit", {S_OK}},
                     {"JexQivSession::CloseSession", "Enter"},
                     {"JexQivSession::CloseSession", "Exit", {QIV_S_SUCCESS}},
                     {"JexQivSession::~JexQivSession", "Enter"},
                     {"JexQivSession::~JexQivSession", "Exit"},
                     {"JexQivSession::CloseSession", "Exit", {S_OK, 0, QIV_S_SUCCESS}},
                     {"QIVCloseSession", "Exit", {QIV_S_SUCCESS}}};
  }
};
ON_EACH_RENDERER(TraceValues);

// Each case runs in a process of its own, so its QIVInit is the first, which makes the session object.
TEST_P(TraceValues, OfAStandardPadFromInitToDeInit) {
  TakeEvents();
  ASSERT_EQ(Init(), QIV_S_SUCCESS);
  ASSERT_TRUE(EventsAre(TakeEvents(), Initialised()));
  ASSERT_EQ(Establish(), QIV_S_SUCCESS);
  ASSERT_TRUE(EventsAre(TakeEvents(), Established()));

  const QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
  const RECT image = Sized(0, 0, pad.ImageWidth, pad.ImageHeight);
  const uint32_t size = RowSize(pad.ImageWidth) * pad.ImageHeight;
  const Mark mark = {pad.ButtonWidth, pad.ButtonHeight, pad.ButtonColor};
  ASSERT_EQ(Show(pad), QIV_S_SUCCESS);
  QivCreateImageParameters sent = pad;
  sent.Reserved1 = m_session;
  EventTable shown = {{"QIVCreateStdImage", "Enter", {m_session, 0, 0, StyleOf(pad), sizeof pad, 0, 0}},
                      {"JexQiv::DisplayImage", "Enter", {0, 0, StyleOf(pad)}},
                      {"JexQivSession::SendQivStdWindowRequest", "Enter", {StyleOf(sent)}}};
  shown += Exchange(kStandardWindowPayload, kPadReply, true);
  shown += {{"JexQivSession::SendQivStdWindowRequest",
             "Exit",
             {kStandardWindow, QIV_IMAGE_PINPAD, AsSent(size), QIV_S_SUCCESS}},
            {"JexQiv::DisplayImage", "QIV SendQivStdWindowRequest successful"},
            {"JexQiv::GetLocalQivImageFromFwAndDisplay",
             "Enter",
             {kStandardWindow, QIV_IMAGE_PINPAD, sim::kFirstImageHandle, size, Edges(image), kAny, false,
              Edges(Client()), mark.width, mark.height, mark.color}}};
  shown += Fetched(sim::kFirstImageHandle, size);
  shown += KeySet();
  shown += Decrypted(image, size, mark, kAny);
  shown += {{"JexQiv::GetLocalQivImageFromFwAndDisplay", "Exit", {QIV_S_SUCCESS}},
            {"QIVCreateStdImage", "Exit", {QIV_S_SUCCESS}}};
  shown += Repainted(kImageId, image);
  ASSERT_TRUE(EventsAre(TakeEvents(), shown));

  const sim::DrawnButton five = sim::ButtonOfDigit('5');
  const POINT point = PlaceOfDigit('5');
  ASSERT_EQ(Click(point), QIV_E_VALID_MOUSE_INPUT);
  ASSERT_TRUE(EventsAre(TakeEvents(),
                        Clicked(kImageId, image, five.bounds, point, pad.ButtonBorderColor, pad.FrameColor)));

  ASSERT_EQ(Submit(), "5");
  ASSERT_TRUE(EventsAre(TakeEvents(), Submitted(kImageId, QIV_IMAGE_PINPAD, kClickSize)));

  ASSERT_EQ(QIVReleaseImage(m_session, kImageId), QIV_S_SUCCESS);
  // Only the place of the image, where it was centred, is filled again.
  const RECT centred = Centred(image);
  EventTable released = Cancelled(kImageId);
  released += CentredIn(image, Client(), centred);
  released += Refilled(centred, IsD3D11() ? PresentedTwice() : FilledTwice(centred));
  ASSERT_TRUE(EventsAre(TakeEvents(), Released(kImageId, released)));

  ASSERT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
  ASSERT_TRUE(EventsAre(TakeEvents(), Closed()));

  ASSERT_EQ(QIVDeInit(m_instance), QIV_S_SUCCESS);
  ASSERT_TRUE(EventsAre(TakeEvents(), {{"QIVDeInit", "Enter", {m_instance}},
                                       {"QIVUnLoad", "Enter"},
                                       {"JexQiv::Deinit", "Enter"},
                                       {"JexQiv::Deinit", "Exit", {QIV_S_SUCCESS}},
                                       {"QIVUnLoad", "Exit", {QIV_S_SUCCESS}},
                                       {"QIVDeInit", "Exit", {QIV_S_SUCCESS}}}));
}

TEST_P(TraceValues, OfAPadOfIndependentButtons) {
  Open();
  ExtendedImage pad;
  pad.MakeButtonsIndependent();
  const QivCreateImageParametersEx& params = pad.params;
  const uint32_t length = pad.Length();
  const uint32_t button_size = RowSize(params.ButtonWidth) * params.ButtonHeight;
  TakeEvents();

  ASSERT_EQ(pad.Show(m_session), QIV_S_SUCCESS);
  const FieldRun block = ExtendedStyleOf(m_session, QIV_IMAGE_PINPAD, params, length);
  EventTable shown = {{"QIVCreateStdImageEx", "Enter", {block}}, {"JexQiv::DisplayImage", "Enter", {block}}};
  for (uint32_t i = 0; i < QIV_BUTTON_COUNT; ++i) {
    shown.push_back({"JexQivSession::SendQivStdWindowRequestEx", "Enter", {block}});
    shown += Exchange(kExtendedWindowPayload + length, kPadReply, true);
    shown.push_back({"JexQivSession::SendQivStdWindowRequestEx",
                     "Exit",
                     {kExtendedWindow, QIV_IMAGE_PINPAD, AsSent(button_size), QIV_S_SUCCESS}});
    shown += Fetched(sim::kFirstImageHandle + i, button_size);
  }
  shown += KeySet();
  // Each button is decrypted on its own, and the pad is composed in the whole window.
  for (uint32_t i = 0; i < QIV_BUTTON_COUNT; ++i) {
    shown += {
        {Own("GetStride"), "Enter", {kAny}},
        {Own("GetStride"), "Exit", {IsD3D11() ? FieldValue(S_OK) : FieldValue(PitchOf(params.ButtonWidth))}}};
    if (!IsD3D11()) {
      shown +=
          {{Own("GetStride"), "Enter", {kAny}}, {Own("GetStride"), "Exit", {RowSize(params.ButtonWidth)}}};
    }
  }
  shown += IsD3D11() ? PresentedTwice() : ComposedPadShown();
  shown.push_back({"QIVCreateStdImageEx", "Exit", {QIV_S_SUCCESS}});
  ASSERT_TRUE(EventsAre(TakeEvents(), shown));

  const sim::DrawnButton five = sim::ButtonOfDigit('5');
  const POINT point = five.Centre();
  ASSERT_EQ(Click(point), QIV_E_VALID_MOUSE_INPUT);
  EventTable clicked = {{"JexQiv::MouseDown", "Enter", {kImageId, point.x, point.y}}};
  if (IsD3D11()) {
    // Direct3D 11 marks the button by dimming it, and traces nothing of its own for that.
    clicked += PresentedTwice();
    clicked.push_back({"QivGLYMDX11::EraseClickEffect", "Enter"});
    clicked += PresentedTwice();
  } else {
    clicked += {{"QivGLYMDX9::DrawClickEffect",
                 "Enter",
                 {Window(), Edges(five.bounds), params.ExColor2, params.ExColor5, 1.0f, 1.0f}},
                {"QivGLYMDX9::DrawClickEffect", "Exit"},
                {"QivGLYMDX9::EraseClickEffect", "Enter"}};
    clicked += ComposedPadShown();
  }
  clicked.push_back({Own("EraseClickEffect"), "Exit", {S_OK}});
  ASSERT_TRUE(EventsAre(TakeEvents(), clicked));

  ASSERT_EQ(Submit(), "5");
  ASSERT_TRUE(EventsAre(TakeEvents(), Submitted(kImageId, QIV_IMAGE_PINPAD, 1)));

  // One button leaves its place to the background, and the pad is shown again without it.
  const QivPoint origin = pad.positions[4];
  ASSERT_EQ(QIVReleaseImage(m_session, kImageId + 4), QIV_S_SUCCESS);
  EventTable released = Cancelled(kImageId + 4);
  released += Refilled(Sized(origin.x, origin.y, params.ButtonWidth, params.ButtonHeight),
                       IsD3D11() ? PresentedTwice() : ComposedPadShown());
  ASSERT_TRUE(EventsAre(TakeEvents(), Released(kImageId + 4, released)));

  // The others go together: the applet hears of each, and the window is filled once.
  ASSERT_EQ(QIVReleaseImage(m_session, QIV_ALL_IMAGES), QIV_S_SUCCESS);
  released.clear();
  for (const uint32_t i : {0, 1, 2, 3, 5, 6, 7, 8, 9}) released += Cancelled(kImageId + i);
  released += RefilledWhole();
  ASSERT_TRUE(EventsAre(TakeEvents(), Released(QIV_ALL_IMAGES, released)));
}

TEST_P(TraceValues, OfAFrameUnderAStreamKey) {
  constexpr uint32_t kFrameId = 7;
  Open();
  const RECT element = {120, 180, 190, 240};
  const sim::StreamFrame frame = sim::MakeFrame(200, 250, {{10, 10, 60, 60}, element});
  const QivImagePosition position = {20, 30};
  const RECT placed = Sized(position.ImagePositionX, position.ImagePositionY, 200, 250);
  const auto size = static_cast<uint32_t>(frame.bytes.size());
  const uint32_t image_size = RowSize(Width(placed)) * Height(placed);
  TakeEvents();

  ASSERT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
  EventTable keyed = {{"QIVSetStreamKey", "Enter", {m_session, 16, frame.key.data()}},
                      {"JexQiv::SetStreamKey", "Enter", {16, frame.key.data()}}};
  keyed += KeySet();
  keyed += {{"JexQiv::SetStreamKey", "Exit", {QIV_S_SUCCESS}}, {"QIVSetStreamKey", "Exit", {QIV_S_SUCCESS}}};
  ASSERT_TRUE(EventsAre(TakeEvents(), keyed));

  ASSERT_EQ(QIVSubmitFrame(m_session, kFrameId, &position, size, frame.bytes.data()), QIV_S_SUCCESS);
  ASSERT_EQ(QIVRepaintImage(m_session, kFrameId), QIV_S_SUCCESS);
  EventTable shown = {
      {"QIVSubmitFrame",
       "Enter",
       {m_session, kFrameId, position.ImagePositionX, position.ImagePositionY, size, frame.bytes.data()}},
      {"JexQiv::SubmitFrame", "MetaData Object Info", {0, 10, 10, 50, 50}},
      {"JexQiv::SubmitFrame",
       "MetaData Object Info",
       {1, element.left, element.top, Width(element), Height(element)}}};
  // The simulator puts the pixels last in the frame.
  const uint8_t* pixels = frame.bytes.data() + size - image_size;
  shown += Decrypted(placed, image_size, {kFrameMarkSize, kFrameMarkSize, kFrameMarkColor}, pixels);
  shown +=
      {{"SendFrameToRender", "DoDecryptionBlt result", {S_OK}}, {"QIVSubmitFrame", "Exit", {QIV_S_SUCCESS}}};
  shown += Repainted(kFrameId, placed);
  ASSERT_TRUE(EventsAre(TakeEvents(), shown));

  const POINT point = {Centred(placed).left + 125, Centred(placed).top + 185};
  ASSERT_EQ(Click(point, kFrameId), QIV_E_VALID_MOUSE_INPUT);
  ASSERT_TRUE(EventsAre(TakeEvents(), Clicked(kFrameId, placed, element, point, kNoColor, kNoColor)));
}

TEST_P(TraceValues, OfASessionThatTheMonitorFindsLost) {
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS);
  TakeEvents();

  static std::atomic<uint32_t> s_reported;
  s_reported = 0;
  const auto callback = [](const QivEventRecord* record) { s_reported = record->EventFlags; };
  const uint32_t mask = 0;
  ASSERT_EQ(QIVRegisterEvents(m_session, &mask, callback, 0), QIV_S_SUCCESS);
  sim::LoseProtectedSession();
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (s_reported == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(s_reported, 0x2u) << "the session is no longer alive";
  ASSERT_EQ(QIVRegisterEvents(m_session, &mask, nullptr, 0), QIV_S_SUCCESS);

  // The monitor writes from a thread of its own, in step with nothing but itself.
  std::vector<TraceEvent> events = TakeEvents();
  std::vector<TraceEvent> monitor;
  std::erase_if(events, [&](const TraceEvent& event) {
    if (event.function != "JexQivSession::CheckSessionStatus") return false;
    monitor.push_back(event);
    return true;
  });
  const EventTable registration = {{"QIVRegisterEvents", "Enter", {m_session, 0, 0}},
                                   {"JexQiv::CheckButtonBounds", "Enter"},
                                   {"JexQiv::CheckButtonBounds", "Exit", {QIV_S_SUCCESS}},
                                   {"QIVRegisterEvents", "Exit", {QIV_S_SUCCESS}}};
  EXPECT_TRUE(EventsAre(events, Twice(registration)));
  EXPECT_TRUE(EventsAre(monitor, {{"JexQivSession::CheckSessionStatus", "Enter"},
                                  {"JexQivSession::CheckSessionStatus", "Exit"}}));
}

}  // namespace
}  // namespace qiv::test
