#include "sim/base/secret_watch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "jexQiv.h"
#include "sim/base/heap.h"
#include "sim/base/imports.h"
#include "sim/base/simulator.h"
#include "sim/base/stack.h"
#include "sim/base/state.h"

namespace sim {
namespace {

// A test names far fewer; a long run keeps the latest.
constexpr size_t kSecretsKept = 64;

using Bytes = std::span<const uint8_t>;

struct Place {
  std::string message;
  size_t offset;
};

struct Watched {
  bool IsKey() const {
    return kind == SecretKind::ChannelKey || kind == SecretKind::ImageKey || kind == SecretKind::StreamKey;
  }

  // Whether the copy at `at` lies in `region` at its place in one of the messages that handed it out.
  bool IsInPlace(Bytes region, const uint8_t* at) const {
    return std::ranges::any_of(places, [&](const Place& place) {
      const auto begin = static_cast<size_t>(at - region.data());
      return begin >= place.offset && begin - place.offset + place.message.size() <= region.size() &&
             std::memcmp(at - place.offset, place.message.data(), place.message.size()) == 0;
    });
  }

  SecretKind kind;
  std::string bytes;
  std::vector<Place> places;
};

struct Watch {
  std::deque<Watched> secrets;
  // The keys that the driver took during the export that runs on that thread, which must be gone by the
  // library's next call to the driver or the firmware.
  std::vector<Watched> taken;
  DWORD taken_on = 0;
};

const OnReset kReset([] {
  const Locked<Watch> watch;
  watch->secrets.clear();
  watch->taken.clear();
});

std::string_view AsText(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

constexpr auto kEveryCopy = [](const uint8_t*) { return true; };
constexpr auto kEveryCopyIn = [](Bytes) { return kEveryCopy; };

// Whether some copy of `secret` in `region` is one that `counts`.
template <typename Counts = decltype(kEveryCopy)>
bool HasCopy(Bytes region, std::string_view secret, const Counts& counts = kEveryCopy) {
  const std::string_view text = AsText(region);
  for (size_t at = text.find(secret); at != text.npos; at = text.find(secret, at + 1)) {
    if (counts(region.data() + at)) return true;
  }
  return false;
}

// `counts_in` is given the block, and gives what counts there.
template <typename CountsIn = decltype(kEveryCopyIn)>
bool HeapHasCopy(std::string_view secret, const CountsIn& counts_in = kEveryCopyIn) {
  bool found = false;
  VisitHeapBlocks([&](Bytes block) { found = found || HasCopy(block, secret, counts_in(block)); });
  return found;
}

std::string Describe(SecretKind kind) {
  switch (kind) {
    case SecretKind::ChannelKey:
      return "a channel key was";
    case SecretKind::ImageKey:
      return "an image key was";
    case SecretKind::StreamKey:
      return "a stream key was";
    case SecretKind::Clicks:
      return "click records were";
    case SecretKind::ButtonIndexes:
      return "button indexes were";
  }
  return "a secret was";
}

// Below the part that the call wrote, the stack is still as it was wiped. A word at a time, for it is large.
Bytes WrittenPart(Bytes dead) {
  size_t zeros = 0;
  for (uint64_t word = 0; zeros + sizeof word <= dead.size(); zeros += sizeof word) {
    std::memcpy(&word, dead.data() + zeros, sizeof word);
    if (word != 0) break;
  }
  return dead.subspan(zeros);
}

// ---- Calls of the exports ----

std::atomic<HMODULE> g_library;

// Of the outermost export that runs on this thread.
thread_local int t_exportDepth;
thread_local const uint8_t* t_hostFrame;

// The secrets that outlive a call are searched for when it returns, and input then forgotten. Input is
// searched for only after a call that succeeded: one that failed keeps it, to be sent again.
void SearchAfter(std::string_view export_name, bool succeeded) {
  const Bytes stack = WrittenPart(CallerDeadStack());
  const Locked<Watch> watch;
  const std::string when = " when " + std::string(export_name) + " returned";
  for (const Watched& secret : watch->secrets) {
    if (secret.kind == SecretKind::ChannelKey || (!secret.IsKey() && !succeeded)) continue;
    if (HasCopy(stack, secret.bytes)) ReportViolation(Describe(secret.kind) + " left on the stack" + when);
    if (HeapHasCopy(secret.bytes)) ReportViolation(Describe(secret.kind) + " left in the heap" + when);
  }
  std::erase_if(watch->secrets, [](const Watched& secret) { return !secret.IsKey(); });
}

// Marks the frame of the host's call, and wipes what lies dead beneath it, so that what is found there when
// the export returns was written during the call.
class ExportCall {
 public:
  ExportCall() {
    if (t_exportDepth++ != 0) return;
    t_hostFrame = reinterpret_cast<const uint8_t*>(this);
    Locked<Watch>()->taken.clear();
    OnOwnStack([] {
      const std::span<uint8_t> dead = CallerDeadStack();
      std::fill(dead.begin(), dead.end(), uint8_t{0});
    });
  }
  ExportCall(const ExportCall&) = delete;
  ExportCall& operator=(const ExportCall&) = delete;

  template <typename Result>
  Result Returned(const char* name, Result result) const {
    if (--t_exportDepth != 0) return result;
    bool succeeded = true;
    if constexpr (std::is_same_v<Result, QivResultType>) succeeded = result == QIV_S_SUCCESS;
    OnOwnStack([name, succeeded] { SearchAfter(name, succeeded); });
    t_hostFrame = nullptr;
    return result;
  }
};

template <size_t N>
struct ExportName {
  constexpr ExportName(const char (&name)[N]) { std::copy_n(name, N, text); }
  char text[N];
};

template <ExportName kName, typename Function>
struct Hook;

template <ExportName kName, typename Result, typename... Args>
struct Hook<kName, Result(Args...)> {
  static Result Call(Args... args) {
    const FARPROC found = GetProcAddress(g_library, kName.text);
    const auto call_itself = reinterpret_cast<Result (*)(Args...)>(reinterpret_cast<void (*)()>(found));
    const ExportCall call;
    return call.Returned(kName.text, call_itself(args...));
  }
};

template <ExportName kName, typename Function>
Redirect Hooked() {
  return Redirect(kName.text, &Hook<kName, Function>::Call, ImportSet::Exports);
}

const Redirect kExports[] = {
    Hooked<"QIVClearInput", decltype(QIVClearInput)>(),
    Hooked<"QIVCloseSession", decltype(QIVCloseSession)>(),
    Hooked<"QIVCreateStdImage", decltype(QIVCreateStdImage)>(),
    Hooked<"QIVCreateStdImageEx", decltype(QIVCreateStdImageEx)>(),
    Hooked<"QIVDeInit", decltype(QIVDeInit)>(),
    Hooked<"QIVEstablishSession", decltype(QIVEstablishSession)>(),
    Hooked<"QIVGetCapabilities", decltype(QIVGetCapabilities)>(),
    Hooked<"QIVGetImageElementIDs", decltype(QIVGetImageElementIDs)>(),
    Hooked<"QIVGetVersion", decltype(QIVGetVersion)>(),
    Hooked<"QIVInit", decltype(QIVInit)>(),
    Hooked<"QIVInitEx", decltype(QIVInitEx)>(),
    Hooked<"QIVMouseDown", decltype(QIVMouseDown)>(),
    Hooked<"QIVMouseUp", decltype(QIVMouseUp)>(),
    Hooked<"QIVMouseUpEx", decltype(QIVMouseUpEx)>(),
    Hooked<"QIVRegisterEvents", decltype(QIVRegisterEvents)>(),
    Hooked<"QIVReleaseImage", decltype(QIVReleaseImage)>(),
    Hooked<"QIVReleaseImageEx", decltype(QIVReleaseImageEx)>(),
    Hooked<"QIVRepaintImage", decltype(QIVRepaintImage)>(),
    Hooked<"QIVSendRecv", decltype(QIVSendRecv)>(),
    Hooked<"QIVSetStreamKey", decltype(QIVSetStreamKey)>(),
    Hooked<"QIVStatusToString", decltype(QIVStatusToString)>(),
    Hooked<"QIVSubmitFrame", decltype(QIVSubmitFrame)>(),
    Hooked<"QIVSubmitInput", decltype(QIVSubmitInput)>(),
    Hooked<"QIVSubmitInputAndGetResponse", decltype(QIVSubmitInputAndGetResponse)>(),
    Hooked<"QIVWindowMove", decltype(QIVWindowMove)>(),
};

}  // namespace

// ---- The driver's moments ----

// When the driver takes a key, the key lies in the argument of the call, and perhaps still in the reply that
// brought it, which the library wipes once the driver has it; a key from the host lies in the host's own
// buffer, above the library's frames. Those copies are alive and needed. Any other copy, of that key or of
// another, is one that an earlier step should have wiped: a frame that has returned leaves its bytes in the
// stack, beneath or within the frames that are alive now.
void CheckKeyTaken(std::span<const uint8_t> argument) {
  if (!t_hostFrame) return;
  const Bytes stack = CallerLiveStack(t_hostFrame);
  if (stack.empty()) return;
  // Beneath the live frames lie those that returned during the call; the dead stack was wiped when it began.
  const Bytes returned = WrittenPart(CallerDeadStack());

  const auto outside_argument = [&](const uint8_t* at) {
    return at < argument.data() || at >= argument.data() + argument.size();
  };
  const std::string when = " when the driver took a key";
  const Locked<Watch> watch;
  for (const Watched& secret : watch->secrets) {
    if (secret.kind == SecretKind::ChannelKey) continue;
    const auto strays_in = [&](Bytes region) {
      return [&, region](const uint8_t* at) { return outside_argument(at) && !secret.IsInPlace(region, at); };
    };
    if (HasCopy(stack, secret.bytes, strays_in(stack)) || HasCopy(returned, secret.bytes)) {
      ReportViolation(Describe(secret.kind) + " astray on the stack" + when);
    }
    if (HeapHasCopy(secret.bytes, strays_in)) {
      ReportViolation(Describe(secret.kind) + " astray in the heap" + when);
    }
    if (secret.IsKey() && HasCopy(argument, secret.bytes)) {
      watch->taken.push_back(secret);
      watch->taken_on = GetCurrentThreadId();
    }
  }
}

// Once the driver has a key, the library has no more use for it: neither the argument nor the reply that
// brought it may still hold it, nor the frames that have returned since.
void CheckTakenKeysGone() {
  if (!t_hostFrame) return;
  std::vector<Watched> taken;
  {
    const Locked<Watch> watch;
    if (watch->taken.empty() || watch->taken_on != GetCurrentThreadId()) return;
    taken = std::exchange(watch->taken, {});
  }
  const Bytes stack = CallerLiveStack(t_hostFrame);
  const Bytes returned = WrittenPart(CallerDeadStack());
  const std::string when = " at the library's next call after the driver took it";
  for (const Watched& key : taken) {
    if (HasCopy(stack, key.bytes) || HasCopy(returned, key.bytes)) {
      ReportViolation(Describe(key.kind) + " left on the stack" + when);
    }
    if (HeapHasCopy(key.bytes)) ReportViolation(Describe(key.kind) + " left in the heap" + when);
  }
}

void WatchSecret(SecretKind kind, std::span<const uint8_t> secret) {
  const Locked<Watch> watch;
  watch->secrets.push_back({kind, std::string(AsText(secret)), {}});
  if (watch->secrets.size() > kSecretsKept) watch->secrets.pop_front();
}

void WatchInput(SecretKind kind, std::span<const uint8_t> input) {
  if (t_hostFrame) WatchSecret(kind, input);
}

void WatchKeyPlace(std::span<const uint8_t> message, size_t offset) {
  const Locked<Watch> watch;
  for (Watched& secret : watch->secrets) {
    if (secret.IsKey() && AsText(message).substr(offset).starts_with(secret.bytes)) {
      secret.places.push_back({std::string(AsText(message)), offset});
    }
  }
}

bool HoldsSecret(std::span<const uint8_t> bytes) {
  const Locked<Watch> watch;
  return std::ranges::any_of(watch->secrets,
                             [&](const Watched& secret) { return HasCopy(bytes, secret.bytes); });
}

bool HeapHoldsSecret() {
  const Locked<Watch> watch;
  return std::ranges::any_of(watch->secrets, [](const Watched& secret) { return HeapHasCopy(secret.bytes); });
}

void WatchExports(HMODULE host, HMODULE library) {
  g_library = library;
  RedirectImports(host, ImportSet::Exports);
}

}  // namespace sim
