// The simulated firmware, as a test or the demo sees it: the host service behind KYH64.dll, and an applet
// that draws, encrypts and reads input. Reset() restores a sound firmware without sessions; it leaves the
// registry.
//
// The host calls are listed and made to fail under their own names (faults.h): "KYH_Initialize",
// "KYH_Deinit", "KYH_CreateSession", "KYH_CloseSession", "KYH_SendAndRecv2" and "KYH_GetSessionInfo". A
// malformed call or request is refused and reported as a violation.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/base/faults.h"

namespace sim {

// ---- Installation ----------------------------------------------------------------------------------------

enum class RegistryPlace { Service, ServiceSubkey, Loader };

// The folder of the signed KYH64.dll.
std::wstring HostLibraryFolder();

// Registers a folder in that one place, and in no other. The registry is shared by the whole Wine prefix.
void InstallHostLibrary(RegistryPlace place = RegistryPlace::Service,
                        const std::wstring& folder = HostLibraryFolder());
void RemoveHostLibrary();

// ---- The host service ------------------------------------------------------------------------------------

// Every other name that is not empty opens the applet.
inline constexpr char kMissingAppletId[] = "no such applet";

struct FirmwareSettings {
  std::string pin = "1234";  // the digits that the applet accepts
  bool refuses_shared_sessions = false;
  bool repeats_session_ids = false;  // a new session gets the id of the latest one, if that is still open
  size_t max_sessions = 16;
};

void ConfigureFirmware(const FirmwareSettings& settings);

// How often a KYH64.dll has begun to run in this process, since Reset().
size_t HostLibraryLoads();
bool IsHostLibraryInitialized();

// A session counts until it is closed, also when it was killed or the library was de-initialised.
size_t OpenHostSessions();

// Opens a session as another process would, and gives its id.
uint64_t OpenForeignSession();

// From now on the session reports itself ended, and a message to it fails as aborted.
void KillSession(uint64_t id);

struct SessionRequest {
  std::string applet_id;
  bool shared;

  bool operator==(const SessionRequest&) const = default;
};

// The attempts to open a session since the last call, whether granted or not.
std::vector<SessionRequest> TakeSessionRequests();

// ---- Messages --------------------------------------------------------------------------------------------

// A message under any command id but the library's own is an Echo: its payload comes back, cut to the room
// offered. Each reply is framed if its request was.
enum class AppletRequest { Window, Chunk, Input, Cancel, Echo, Unknown };

struct AppletMessage {
  AppletRequest request = AppletRequest::Unknown;
  uint64_t session = 0;
  uint32_t command_id = 0;
  std::vector<uint8_t> bytes;  // all that was sent
  uint32_t receive_capacity = 0;

  bool framed = false;
  uint32_t context_handle = 0;  // only if framed
  uint16_t data_type = 0;       // only if framed
  std::vector<uint8_t> payload;
};

// Those that reached the applet since the last call.
std::vector<AppletMessage> TakeAppletMessages();

// The applet serves an image in chunks of at most this size, under a handle that it gives each image it
// draws: the first after Reset(), the next one more, and so on.
inline constexpr uint32_t kMaxChunkSize = 8704;
inline constexpr uint32_t kFirstImageHandle = 0x1A000001;

struct AppletMisbehaviour {
  size_t skip = 0;         // so many such requests are answered properly first
  size_t times = kAlways;  // then so many are not

  uint32_t status = 0;       // refuses the request; direct mode has no status, so there the host call fails
  size_t missing_bytes = 0;  // from the end of the reply's data
  std::optional<uint32_t> image_size = std::nullopt;  // that a window reply announces and chunks deliver
  std::optional<std::vector<uint8_t>> reply = std::nullopt;  // in place of the whole reply, trailer and all
  std::optional<uint32_t> received_length = std::nullopt;    // that the host call reports, whatever it wrote
  size_t unwritten_bytes = 0;  // at the end of the reply, left as they were but counted as received
};

// Replaces what was planned for that request; `{}` mends it.
void MisbehaveOn(AppletRequest request, const AppletMisbehaviour& misbehaviour);

// ---- Pictures --------------------------------------------------------------------------------------------
//
// The colours of a standard image mean what their names say; QivImageColor is that of the title strip, and
// FrameColor lies behind the buttons. ExColor0 to ExColor5 are the title strip, the frame's border, the
// buttons' border, the font, the buttons and what lies behind them. The first data block, if it is text, is
// the title. A custom image is a pad whose digits are in order. FontType 1 has serifs and 2 a fixed pitch;
// TextLength is the length of a captcha.

enum class PictureKind { Pinpad, OkButton, Captcha, Custom, SingleButton, Strip, Frame };

struct DrawnButton {
  RECT bounds{};   // in the picture; for a SingleButton, where the host places it
  char digit = 0;  // '0' to '9' on a pad
  uint8_t id = 0;  // under which a SingleButton is submitted

  POINT Centre() const { return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2}; }
};

struct Picture {
  COLORREF ColorAt(int x, int y) const;

  PictureKind kind = PictureKind::Pinpad;
  uint32_t image_id = 0;
  uint32_t session_handle = 0;  // of the protected session that it was drawn for
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;      // 0xFFRRGGBB, row by row: the very bytes that were encrypted
  std::vector<DrawnButton> buttons;  // in the order of the reply
  std::string text;                  // of a captcha
};

// The latest few dozen, oldest first. An independent-button pad is ten SingleButtons, then perhaps a Strip.
std::vector<Picture> Pictures();

// Each throws std::out_of_range when there is none.
Picture LastPicture();
DrawnButton ButtonOfDigit(char digit);  // on the latest pad, whole or of independent buttons

// ---- Input -----------------------------------------------------------------------------------------------
//
// A submission names no image. It is read against the latest picture that takes input of its form.

// The reply to a submission: one of these texts and its terminator, cut to the room offered. Accepted are the
// PIN of the settings, the captcha's text, and clicks that all lie on the OK button.
inline constexpr std::string_view kAccepted = "accepted";
inline constexpr std::string_view kRefused = "refused";

struct Entry {
  PictureKind kind = PictureKind::Pinpad;
  uint8_t sub_command = 0;
  std::vector<POINT> clicks;  // if coordinates were sent
  std::string text;           // the digits, with '?' for a click that missed; or the captcha's answer
  bool accepted = false;
};

// What was submitted since the last call.
std::vector<Entry> TakeEntries();

// ---- Frames ----------------------------------------------------------------------------------------------

struct StreamFrame {
  std::vector<uint8_t> bytes;   // for QIVSubmitFrame
  std::array<uint8_t, 16> key;  // for QIVSetStreamKey
  Picture picture;
};

// A gradient of colours with a numbered button on each element, under a fresh key.
// Without elements the frame has no part for them.
StreamFrame MakeFrame(int width, int height, const std::vector<RECT>& elements = {});

}  // namespace sim
