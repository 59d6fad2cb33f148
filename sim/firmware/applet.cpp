/*
 * Answers the host's window, chunk, input and cancel messages as the applet would. A window
 * request draws and encrypts a picture and leaves the ciphertext under a new handle, from which
 * chunk requests fetch it piece by piece. The drawn pictures are kept, so that later input can be
 * matched with them, newest first, and judged against the PIN or the captcha's text. One locked
 * state holds pictures, downloads, the pad in progress and the entries, and tests read it through
 * the functions at the end.
 */
#include "sim/firmware/applet.h"

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <ranges>
#include <stdexcept>
#include <utility>

#include "jexQiv.h"
#include "sim/base/state.h"
#include "sim/firmware/artwork.h"
#include "sim/firmware/secrets.h"
#include "sim/firmware/window_request.h"

namespace sim::firmware {
namespace {

constexpr uint16_t kWindowData = 200;
constexpr uint16_t kInputData = 201;
constexpr uint16_t kIndependentButtonsData = 202;

constexpr size_t kPadReplySize = 308;
constexpr size_t kPlainReplySize = 228;
constexpr size_t kButtonIdsOffset = 218;

constexpr int64_t kMaxPixels = 4096 * 4096;
constexpr size_t kPicturesKept = 48;
constexpr size_t kClickSize = 4;
// The sub-command and the image type take one byte each and the handle four, so the key starts at
// byte 6.
constexpr size_t kKeyOffset = 6;

// Input is watched only when it is long enough not to be met by chance: a few clicks' coordinates, or a
// PIN's worth of button indexes, which are single bytes below ten.
constexpr size_t kClicksWatched = 3;
constexpr size_t kButtonIndexesWatched = 6;

// An encrypted picture on its way to the host. A chunk request has no offset: each goes on from the last.
struct Download {
  Bytes encrypted;
  uint32_t size;  // as announced; beyond the picture come zeros
  uint32_t served = 0;
};

// The parts of an independent-button pad come one request at a time and share a key.
struct PadInParts {
  Bytes payload;  // the same for all its buttons
  Block key;
  PerButton<char> digits;
  PerButton<uint8_t> ids;
  size_t buttons_drawn = 0;
};

struct Applet {
  std::deque<Picture> pictures;
  std::map<uint32_t, Download> downloads;
  // One below the first handle, because the counter is raised before it is used.
  uint32_t last_handle = kFirstImageHandle - 1;
  std::optional<PadInParts> pad;
  std::vector<Entry> entries;
};

const OnReset kReset([] { *Locked<Applet>() = {}; });

// An unframed message has no header to check and passes.
void RequireHeader(const AppletMessage& message, uint16_t data_type) {
  Require(!message.framed || (message.data_type == data_type && message.context_handle == 0),
          "its header does not suit its sub-command");
}

// ---- Windows ----

template <typename T>
PerButton<T> Shuffled(PerButton<T> values) {
  std::ranges::shuffle(values, Random());
  return values;
}

// A custom image keeps the plain order, with '1' at index 0 and '0' at index 9; other pads are
// shuffled.
PerButton<char> DigitsFor(const WindowRequest& request) {
  constexpr PerButton<char> kInOrder = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
  return request.image_type == QIV_IMAGE_CUSTOM ? kInOrder : Shuffled(kInOrder);
}

// A framed message numbers its button, and 1 opens a pad. An unframed one has no number, so a pad
// begins when there is none, when the payload differs from the pad's, or when the pad is complete:
// after ten equal requests, the eleventh starts anew.
bool BeginsPad(const AppletMessage& message, const std::optional<PadInParts>& pad) {
  if (message.framed) return message.context_handle == 1;
  return !pad || pad->payload != message.payload || pad->buttons_drawn == kButtonCount;
}

Picture DrawNextButton(const AppletMessage& message, const WindowRequest& request,
                       std::optional<PadInParts>& pad) {
  if (BeginsPad(message, pad)) {
    PerButton<uint8_t> ids;
    // The ids are shuffled apart from the digits, so an id gives away neither the digit nor the
    // position of its button.
    std::iota(ids.begin(), ids.end(), uint8_t{0});
    pad = {message.payload, NewKey(), DigitsFor(request), Shuffled(ids)};
  }
  Require(pad && (!message.framed || message.context_handle == pad->buttons_drawn + 1),
          "the button is out of turn");

  const size_t index = pad->buttons_drawn++;
  Picture picture = DrawSingleButton(request, index, pad->digits[index]);
  picture.buttons[0].id = pad->ids[index];
  return picture;
}

Picture Draw(const AppletMessage& message, const WindowRequest& request, std::optional<PadInParts>& pad) {
  if (request.kind == PictureKind::SingleButton) return DrawNextButton(message, request, pad);
  // A strip returns before the reset, so one that is asked for between two buttons does not break
  // off the pad.
  if (request.kind == PictureKind::Strip) return DrawStrip(request);

  pad.reset();
  if (request.kind == PictureKind::OkButton) return DrawOkButton(request);
  if (request.kind == PictureKind::Captcha) return DrawCaptcha(request);
  return DrawPad(request, DigitsFor(request));
}

bool IsWholePad(const Picture& picture) {
  return picture.kind == PictureKind::Pinpad || picture.kind == PictureKind::Custom;
}

// Writes width and height in place of the right and bottom edges: the edges 10, 20, 50, 60 become
// 10, 20, 40, 40.
void PutRectangle(Bytes& reply, const RECT& rect) {
  for (const LONG value : {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}) {
    Put16(reply, value);
  }
}

// All that follows the image size in a reply.
void PutButtons(Bytes& reply, const Picture& picture, const std::optional<PadInParts>& pad) {
  const bool single = picture.kind == PictureKind::SingleButton;
  // A single button fills its picture, so its rectangle starts at 0, 0 and says nothing of its
  // place in the window.
  if (single) PutRectangle(reply, {0, 0, picture.width, picture.height});
  if (IsWholePad(picture)) {
    for (const DrawnButton& button : picture.buttons) PutRectangle(reply, button.bounds);
  }

  // The resize fills up with zeros, so a reply has a fixed length for its kind however many
  // rectangles it holds.
  reply.resize(single || IsWholePad(picture) ? kPadReplySize : kPlainReplySize);
  // The ids go out only with the last button, in the ten bytes from 218 to 227. The pad is there,
  // since Draw has just taken this button from it.
  if (single && pad->buttons_drawn == kButtonCount) {
    std::ranges::copy(pad->ids, reply.begin() + kButtonIdsOffset);
  }
}

// ---- Input ----

bool TakesClicks(const Picture& picture) {
  return picture.kind != PictureKind::Captcha && picture.kind != PictureKind::Strip;
}

// The bytes are characters for a captcha and button ids for a pad drawn one by one.
bool TakesBytes(const Picture& picture) {
  return picture.kind == PictureKind::Captcha || picture.kind == PictureKind::SingleButton;
}

// Nothing was entered: the form is not to be told.
bool TakesInput(const Picture& picture) {
  return picture.kind != PictureKind::Strip;
}

// The newest picture is searched first, so a button of the current pad wins over an equal one of
// an older pad. The result is a copy and does not depend on the picture being kept.
std::optional<DrawnButton> LatestButton(const std::deque<Picture>& pictures, const auto& matches) {
  for (const Picture& picture : pictures | std::views::reverse) {
    for (const DrawnButton& button : picture.buttons) {
      if (matches(picture, button)) return button;
    }
  }
  return std::nullopt;
}

// The buttons of the pad drawn last, one by one, where the host placed them.
std::vector<DrawnButton> ButtonsOfLatestPad(const std::deque<Picture>& pictures) {
  std::vector<DrawnButton> buttons;
  for (const Picture& picture : pictures | std::views::reverse) {
    if (picture.kind != PictureKind::SingleButton) continue;
    buttons.push_back(picture.buttons.at(0));
    if (buttons.size() == kButtonCount) break;
  }
  return buttons;
}

// A click names a button of a pad drawn one by one by a point on it in the window, and one of any other
// picture by a point on it in the picture.
void ReadClicks(Reader& reader, const std::deque<Picture>& pictures, const Picture& picture, Entry& entry) {
  while (!reader.Rest().empty()) entry.clicks.push_back({reader.U16(), reader.U16()});

  const bool placed = picture.kind == PictureKind::SingleButton;
  const std::vector<DrawnButton> buttons = placed ? ButtonsOfLatestPad(pictures) : picture.buttons;
  // Starts as false without clicks, and one click beside every button makes it false for good.
  // This verdict stands for an OK button only; AnswerInput replaces it for the others.
  entry.accepted = !entry.clicks.empty();
  for (const POINT& click : entry.clicks) {
    const auto button = std::ranges::find_if(
        buttons, [&](const DrawnButton& drawn) { return PtInRect(&drawn.bounds, click); });
    entry.accepted &= button != buttons.end();
    // A miss leaves a '?', which keeps the number of characters equal to the number of clicks and
    // matches no digit. An OK button has no digit to add.
    if (placed || IsWholePad(picture)) entry.text += button != buttons.end() ? button->digit : '?';
  }
}

// The clicks as the library holds them, x and y in the halves of a little-endian word, and as they are sent.
std::vector<std::pair<SecretKind, Bytes>> ClickSecrets(const std::vector<POINT>& clicks, ByteSpan sent) {
  // From three clicks on, that is 12 bytes. A click at x 300 and y 5 is kept as 2C 01 05 00.
  if (clicks.size() < kClicksWatched) return {};
  Bytes kept;
  for (const POINT& click : clicks) {
    for (const LONG half : {click.x, click.y}) {
      kept.push_back(static_cast<uint8_t>(half));
      kept.push_back(static_cast<uint8_t>(half >> 8));
    }
  }
  return {{SecretKind::Clicks, kept}, {SecretKind::Clicks, Bytes(sent.begin(), sent.end())}};
}

// Ids are looked up in single-button pictures only, and an unknown one becomes a '?'.
void ReadButtonIds(Reader& reader, const std::deque<Picture>& pictures, Entry& entry) {
  for (const uint8_t id : reader.Rest()) {
    const auto button = LatestButton(pictures, [&](const Picture& picture, const DrawnButton& drawn) {
      return picture.kind == PictureKind::SingleButton && drawn.id == id;
    });
    entry.text += button ? button->digit : '?';
  }
}

}  // namespace

Answer AnswerWindow(const AppletMessage& message, std::optional<uint32_t> announced_size) {
  // Held to the end, because the picture, the pad and the handle counter have to change together.
  const Locked<Applet> applet;
  const WindowRequest request =
      ParseWindowRequest(message, applet->pad && applet->pad->buttons_drawn == kButtonCount);
  Require(!message.framed ||
              message.data_type == (request.independent_buttons ? kIndependentButtonsData : kWindowData),
          "its data type does not suit its flags");
  // Widened before the multiplication, so large sides do not overflow. 4096 by 4096 still passes;
  // a larger area is answered with a status before anything is drawn or stored.
  if (int64_t{request.width} * request.height > kMaxPixels) return {kStatusNoMemory};

  const Picture& picture = applet->pictures.emplace_back(Draw(message, request, applet->pad));
  // The buttons of a pad share its key, and so does a strip drawn while a pad is kept. For other
  // pictures Draw has dropped the pad, so they get a new key. The IV is requested anew for every
  // picture.
  const Block key = applet->pad ? applet->pad->key : NewKey();
  const Block iv = NewIv();
  Bytes encrypted = Encrypt(picture, key, iv);
  const uint32_t size = announced_size.value_or(encrypted.size());
  const uint32_t handle = ++applet->last_handle;
  // With an announced size of zero no download is kept, so a chunk request for that handle is
  // refused. The handle is used up all the same.
  if (size != 0) applet->downloads.emplace(handle, Download{std::move(encrypted), size});

  Bytes reply = {request.sub_command, request.image_type};
  Put32(reply, handle);
  PutBytes(reply, key);
  PutBytes(reply, iv);
  WatchKeyPlace(reply, kKeyOffset);  // unique, for the handle and the IV around the key
  Put32(reply, size);
  PutButtons(reply, picture, applet->pad);

  // Trimmed only now, after the last use of the reference to the new picture. Each request adds
  // one picture, so removing one is enough.
  if (applet->pictures.size() > kPicturesKept) applet->pictures.pop_front();
  return {.data = reply};
}

Answer AnswerChunk(const AppletMessage& message) {
  RequireHeader(message, kWindowData);
  Reader reader(message.payload);
  reader.U8();
  const uint32_t handle = reader.U32();
  const uint32_t size = reader.U32();
  reader.End();

  const Locked<Applet> applet;
  const auto found = applet->downloads.find(handle);
  Require(found != applet->downloads.end(), "no image waits under its handle");
  Download& download = found->second;
  // The host has to ask for full chunks until less than one is left, and then for exactly the
  // rest: two and a half chunks are fetched as full, full and half.
  Require(size == std::min(kMaxChunkSize, download.size - download.served), "the chunk has the wrong size");

  // The announced size may exceed the ciphertext, so the start is clamped to its end, where an
  // empty rest leaves the chunk all zeros. If 1200 bytes are announced for 1000 and go out in one
  // chunk, the last 200 are zeros.
  const ByteSpan rest =
      ByteSpan(download.encrypted).subspan(std::min<size_t>(download.served, download.encrypted.size()));
  Bytes chunk(size);
  std::ranges::copy(rest | std::views::take(size), chunk.begin());
  download.served += size;
  // A download that is fully served is gone, so its handle cannot be read twice. The reference to
  // it must not be used after this.
  if (download.served == download.size) applet->downloads.erase(found);
  return {.data = chunk};
}

Answer AnswerInput(const AppletMessage& message, std::string_view pin) {
  RequireHeader(message, kInputData);
  Reader reader(message.payload);
  Entry entry;
  entry.sub_command = reader.U8();
  const size_t count = reader.U8();
  const ByteSpan sent = reader.Rest();
  // The length tells the two forms apart: a count of 4 with 16 bytes means clicks, with 4 bytes
  // single values. A count of zero fits both and is treated as clicks.
  const bool as_clicks = sent.size() == count * kClickSize;
  Require(as_clicks || sent.size() == count, "its count does not match its length");

  const Locked<Applet> applet;
  const auto latest_first = applet->pictures | std::views::reverse;
  // Takes the newest picture that accepts this form of input, so a strip drawn after a pad does
  // not catch the clicks meant for the pad.
  const auto picture = std::ranges::find_if(latest_first, count == 0  ? TakesInput
                                                          : as_clicks ? TakesClicks
                                                                      : TakesBytes);
  if (picture == latest_first.end()) return {kStatusInvalidInput};

  entry.kind = picture->kind;
  Answer answer;
  if (entry.kind == PictureKind::Captcha) {
    entry.text.assign(sent.begin(), sent.end());
  } else if (as_clicks) {
    ReadClicks(reader, applet->pictures, *picture, entry);
    answer.secrets = ClickSecrets(entry.clicks, sent);
  } else {
    ReadButtonIds(reader, applet->pictures, entry);
    if (count >= kButtonIndexesWatched) {
      answer.secrets = {{SecretKind::ButtonIndexes, Bytes(sent.begin(), sent.end())}};
    }
  }
  // An OK button keeps the verdict of its clicks. Otherwise the whole text must be equal, so a '?'
  // or a missing digit refuses the entry.
  if (entry.kind != PictureKind::OkButton) {
    entry.accepted = entry.text == (entry.kind == PictureKind::Captcha ? picture->text : pin);
  }
  applet->entries.push_back(entry);

  // A refusal is an ordinary answer with its own text, and the entry is recorded either way. The
  // text ends with a zero byte.
  const std::string_view verdict = entry.accepted ? kAccepted : kRefused;
  answer.data.assign(verdict.begin(), verdict.end());
  answer.data.push_back(0);
  return answer;
}

// The pictures stay: a cancel names none, and the host may have others on its screen.
Answer AnswerCancel(const AppletMessage& message) {
  RequireHeader(message, kInputData);
  Require(message.payload.size() == 1, "it has bytes left over");

  const Locked<Applet> applet;
  // Chunk requests for earlier handles are refused from here on, and the next pad has to start
  // with its first button. The handle counter runs on, so an old handle does not come to name a
  // new picture.
  applet->downloads.clear();
  applet->pad.reset();
  return {};
}

}  // namespace sim::firmware

namespace sim {

using firmware::Applet;

COLORREF Picture::ColorAt(int x, int y) const {
  // The pixels lie row by row with red in bits 16 to 23, while a COLORREF has red in the lowest
  // byte: 0xFF8000 becomes RGB(255, 128, 0).
  const uint32_t pixel = pixels.at(size_t{1} * y * width + x);
  return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
}

std::vector<Picture> Pictures() {
  const Locked<Applet> applet;
  return {applet->pictures.begin(), applet->pictures.end()};
}

Picture LastPicture() {
  const Locked<Applet> applet;
  // Without pictures the index wraps round to the largest value, and at() throws
  // std::out_of_range.
  return applet->pictures.at(applet->pictures.size() - 1);
}

DrawnButton ButtonOfDigit(char digit) {
  // The temporary lock lasts until the search is over, and the button found is a copy.
  const auto button =
      firmware::LatestButton(Locked<Applet>()->pictures,
                             [&](const Picture&, const DrawnButton& drawn) { return drawn.digit == digit; });
  if (!button) throw std::out_of_range("no pad shows that digit");
  return *button;
}

std::vector<Entry> TakeEntries() {
  return std::exchange(Locked<Applet>()->entries, {});
}

}  // namespace sim
