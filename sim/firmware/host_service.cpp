#include "sim/firmware/host_service.h"

#include <map>
#include <string>
#include <utility>

#include "sim/base/faults.h"
#include "sim/base/secret_watch.h"
#include "sim/base/simulator.h"
#include "sim/base/stack.h"
#include "sim/base/state.h"
#include "sim/firmware/firmware.h"
#include "sim/firmware/messages.h"

namespace sim {
namespace {

constexpr uint32_t kSharedFlag = 1;

struct Session {
  size_t holders = 0;  // more than one when its id was handed out again
  bool alive = true;
};

struct Service {
  size_t OpenCount() const {
    size_t count = 0;
    for (const auto& [id, session] : sessions) count += session.holders;
    return count;
  }

  uint64_t Open() {
    if (!settings.repeats_session_ids || !sessions.contains(last_id)) ++last_id;
    ++sessions[last_id].holders;
    return last_id;
  }

  FirmwareSettings settings;
  size_t loads = 0;
  bool initialized = false;
  std::map<uint64_t, Session> sessions;
  uint64_t last_id = 0x7A5E'0000'0000;  // no id survives being cut to 32 bits
  std::vector<SessionRequest> requests;
};

const OnReset kReset([] { *Locked<Service>() = {}; });

void* LibraryHandle() {
  return &Immortal<char>();
}

// Why a call goes no further, if it does not: a planned fault, or its caller's mistake.
std::optional<host::Result> Refusal(std::string_view name, bool well_formed) {
  if (const auto fault = InjectedFault(name, host::kServiceFailed)) return static_cast<host::Result>(*fault);
  if (well_formed) return std::nullopt;
  ReportViolation(std::string(name) + " was called out of turn or with a wrong argument");
  return host::kBadArgument;
}

bool IsReady(const void* library) {
  return IsHostLibraryInitialized() && library == LibraryHandle();
}

bool IsSound(const host::Transfer* transfer) {
  return transfer && (transfer->request || transfer->request_size == 0) &&
         (transfer->reply || transfer->reply_size == 0);
}

std::optional<Session> FindSession(uint64_t id) {
  const Locked<Service> service;
  const auto found = service->sessions.find(id);
  return found != service->sessions.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace

namespace host {

void CountLibraryLoad() {
  ++Locked<Service>()->loads;
}

Result Initialize(void** library, void* reserved, uint32_t flags) {
  const Inside inside;
  const bool well_formed = !IsHostLibraryInitialized() && library && !reserved && flags == 0;
  if (const auto refusal = Refusal("KYH_Initialize", well_formed)) return *refusal;

  Locked<Service>()->initialized = true;
  *library = LibraryHandle();
  return kSuccess;
}

// It also follows a failed initialisation, and ends the library's use even when it fails itself.
Result Deinit(void* library) {
  const Inside inside;
  const bool was_initialized = std::exchange(Locked<Service>()->initialized, false);
  if (const auto refusal = Refusal("KYH_Deinit", !was_initialized || library == LibraryHandle())) {
    return *refusal;
  }
  return was_initialized ? kSuccess : kBadArgument;
}

Result CreateSession(void* library, const char* applet_id, uint32_t flags, void* reserved,
                     uint64_t* session) {
  const Inside inside;
  const bool well_formed = IsReady(library) && applet_id && flags <= kSharedFlag && !reserved && session;
  if (well_formed) Locked<Service>()->requests.push_back({applet_id, flags == kSharedFlag});
  if (const auto refusal = Refusal("KYH_CreateSession", well_formed)) return *refusal;

  const Locked<Service> service;
  const std::string_view name = applet_id;
  if (name.empty() || name == kMissingAppletId) return kNoSuchApplet;
  if (flags == kSharedFlag && service->settings.refuses_shared_sessions) return kNoSharedSessions;
  if (service->OpenCount() >= service->settings.max_sessions) return kTooManySessions;
  *session = service->Open();
  return kSuccess;
}

Result CloseSession(void* library, uint64_t* session) {
  const Inside inside;
  if (const auto refusal = Refusal("KYH_CloseSession", IsReady(library) && session)) return *refusal;

  const Locked<Service> service;
  const auto found = service->sessions.find(*session);
  if (found == service->sessions.end()) return kNoSuchSession;
  if (--found->second.holders == 0) service->sessions.erase(found);
  return kSuccess;
}

Result SendAndReceive(void* library, uint64_t session, uint32_t command_id, Transfer* transfer,
                      void* reserved) {
  const Inside inside;
  OnOwnStack(CheckTakenKeysGone);
  const bool well_formed = IsReady(library) && IsSound(transfer) && !reserved;
  if (const auto refusal = Refusal("KYH_SendAndRecv2", well_formed)) return *refusal;

  const std::optional<Session> found = FindSession(session);
  if (!found) return kNoSuchSession;
  if (!found->alive) return kSessionAborted;
  const std::string pin = Locked<Service>()->settings.pin;
  return OnOwnStack([&] { return firmware::Deliver(session, command_id, *transfer, pin); });
}

Result GetSessionInfo(void* library, uint64_t session, SessionInfo* info) {
  const Inside inside;
  if (const auto refusal = Refusal("KYH_GetSessionInfo", IsReady(library) && info)) return *refusal;

  const std::optional<Session> found = FindSession(session);
  if (!found) return kNoSuchSession;
  *info = {.state = found->alive ? 0u : 1u, .flags = 0};
  return kSuccess;
}

}  // namespace host

void ConfigureFirmware(const FirmwareSettings& settings) {
  Locked<Service>()->settings = settings;
}

size_t HostLibraryLoads() {
  return Locked<Service>()->loads;
}

bool IsHostLibraryInitialized() {
  return Locked<Service>()->initialized;
}

size_t OpenHostSessions() {
  return Locked<Service>()->OpenCount();
}

uint64_t OpenForeignSession() {
  return Locked<Service>()->Open();
}

void KillSession(uint64_t id) {
  Locked<Service>()->sessions.at(id).alive = false;
}

std::vector<SessionRequest> TakeSessionRequests() {
  return std::exchange(Locked<Service>()->requests, {});
}

}  // namespace sim
