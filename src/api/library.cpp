/*
 * Holds the process-wide state of the library and moves it between unloaded, loaded, instance open
 * and session open. Loading starts the renderer first and the host library second; instances are
 * then opened or attached to and kept by id, and a session is opened on one of them through the
 * single JexQiv object. Closing runs the other way: sessions before the instance they use,
 * instances before the host library. Closing the last instance unloads everything. The functions
 * share the globals below and, apart from the two queries at the end, take no lock themselves, so
 * their callers must hold the API lock.
 */
#include "api/library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "api/api_call.h"
#include "api/instances.h"
#include "api/settings.h"
#include "diag/last_results.h"
#include "diag/trace.h"
#include "util/scope_exit.h"

namespace qiv {
namespace {

constexpr QivConfig g_QivConfig = {.MaxAllowedClicks = 127, .MaxCaptchaLength = 127};
constexpr size_t kMaxAppletIdLength = 32;

// Set once both the renderer and the host library are up, and cleared at the end of QIVUnLoad. A
// load that fails halfway leaves it false, so the next QIVInit tries again.
bool g_QivLoaded;
QivCaps g_QivCaps;
std::shared_ptr<JexQiv> g_JexQiv;  // from the first QIVInit until the process lets go of the library
std::unordered_map<uint64_t, std::shared_ptr<KyhIf>> g_AppletInstanceMap;
// Each entry points to the same object as g_JexQiv, so closing the session through one of them
// acts on that shared object.
std::unordered_map<uint32_t, std::shared_ptr<JexQiv>> g_SessionMap;
// Records that a newer record of the same id has replaced in the instance map, as the host service hands the
// id of a shared host session out again. Each holds an opening of its own, closed once no channel uses it,
// and at the latest with its instance.
std::vector<std::shared_ptr<KyhIf>> g_DisplacedInstances;

// Returns a copy of the pointer, so the caller's object outlives the removal of its map entry. A
// miss gives an empty pointer.
auto Find(const auto& map, auto key) {
  const auto entry = map.find(key);
  return entry != map.end() ? entry->second : nullptr;
}

// The pointer must not be null. An id of 40 characters is cut to its first 32, and since the array
// starts as 33 zeros, the result is terminated in any case.
auto CutAppletId(const char* applet_id) {
  std::array<char, kMaxAppletIdLength + 1> cut{};
  std::copy_n(applet_id, strnlen(applet_id, kMaxAppletIdLength), cut.begin());
  return cut;
}

QivResultType CheckGraphicsCaps() {
  // A failed query is reported first, so that it is not mistaken for a missing adapter or display,
  // whose bits would be absent as well.
  if ((g_QivCaps & QIV_CAPS_WINAPI_FAILED) != 0) return QIV_E_WINAPI_FAILURE;
  if ((g_QivCaps & QIV_CAPS_NUVG_ADAPTER) == 0) return QIV_E_UNAVAILABLE;
  if ((g_QivCaps & QIV_CAPS_NUVG_DISPLAY) == 0) return QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG;
  return QIV_S_SUCCESS;
}

QivResultType LoadRenderer(const trace::Scope& scope, uint32_t mode) {
  if (const auto status = g_JexQiv->Init(mode, g_Features, g_QivCaps)) {
    g_JexQiv->Deinit();
    scope.Note(Message::QIVLoadFailure, trace::LoadFailed());
    return status;
  }
  const QivResultType status = CheckGraphicsCaps();
  // Init has succeeded by now, so a refusal over the hardware has to undo it here. The caller just
  // passes the status on.
  if (status != QIV_S_SUCCESS) g_JexQiv->Deinit();
  return status;
}

// A refused library leaves nothing loaded, the renderer's start included: the next load begins anew.
QivResultType LoadHostLibrary(const trace::Scope& scope) {
  const KyhResult result = KyhIf::LoadKyhLibrary(g_QivCaps);
  g_LastKyhError = result;
  if (result != KYH_SUCCESS) {
    // The result of this unload is dropped on purpose of order: g_LastKyhError already holds the
    // load's error, which is the one worth keeping.
    KyhIf::UnloadKyhLibrary();
    g_JexQiv->Deinit();
    scope.Note(Message::KyhLoadFailed, trace::KyhLoadFailed());
    return KyhIf::MapKYHErrorToQIVError(result);
  }
  g_QivCaps |= QIV_CAPS_INITIALIZED;
  g_JexQiv->SetQivConfig(&g_QivConfig);
  scope.Note(Message::KyhLoadSuccess, trace::KyhLoaded());
  return QIV_S_SUCCESS;
}

QivResultType QIVLoad(uint32_t mode) {
  const trace::Scope scope(Function::QIVLoad, trace::LoadEnter());
  return scope.Run(trace::LoadExit, [&] {
    if (const auto status = LoadRenderer(scope, mode)) return status;
    if (const auto status = LoadHostLibrary(scope)) return status;
    g_QivLoaded = true;
    return QIV_S_SUCCESS;
  });
}

// A channel holds a reference beside the instance's own.
bool IsInUse(const KyhIf& record) {
  return record.m_nRefCount > 1;
}

// A record whose host session will not close is kept, to be tried again.
void CloseDisplacedInstances(const auto& should_close) {
  std::erase_if(g_DisplacedInstances, [&](const std::shared_ptr<KyhIf>& record) {
    // The predicate has a side effect: a record that should_close declines is not touched, because
    // && stops there.
    return should_close(*record) && KyhIf::MapKYHErrorToQIVError(record->CloseSession()) == QIV_S_SUCCESS;
  });
}

void CloseUnusedDisplacedInstances() {
  CloseDisplacedInstances([](const KyhIf& record) { return !IsInUse(record); });
}

void StoreInstance(const std::shared_ptr<KyhIf>& record) {
  // Storing can throw when memory runs out. The host session is already open then and would have
  // no owner left to close it.
  ScopeExit close_if_not_stored([&] { record->CloseSession(); });
  std::shared_ptr<KyhIf>& entry = g_AppletInstanceMap[record->m_hSession];
  if (entry) {
    // Moving leaves the map entry empty until it is assigned below. The clean-up in between works
    // on the displaced list alone, so the reference to the entry stays valid.
    g_DisplacedInstances.push_back(std::move(entry));
    CloseUnusedDisplacedInstances();
  }
  entry = record;
  close_if_not_stored.Dismiss();
}

QivResultType AttachToInstance(uint32_t comms_config, const char* applet_id, uint64_t instance_id) {
  // An id that this process already holds is refused before the host service is asked, and
  // g_LastKyhError is left as it was.
  if (g_AppletInstanceMap.contains(instance_id)) return QIV_E_FAILURE;

  const auto record = std::make_shared<KyhIf>();
  KyhSessionInfo info;
  const KyhResult answer = record->GetSessionInfo(instance_id, info);
  g_LastKyhError = answer;
  if (answer != KYH_SUCCESS) return KyhIf::MapKYHErrorToQIVError(answer, QIV_E_INVALID_APP_INSTANCE_ID);
  // The host can still answer for a session that has ended, so a successful query alone does not
  // prove that the id can be used.
  if (info.state == KYH_SESSION_ENDED) return QIV_E_INVALID_APP_INSTANCE_ID;

  const KyhResult result = record->CreateSession(applet_id, &instance_id, comms_config, nullptr);
  g_LastKyhError = result;
  if (result != KYH_SUCCESS) return KyhIf::MapKYHErrorToQIVError(result, QIV_E_INIT_FAILED);
  StoreInstance(record);
  return QIV_S_SUCCESS;
}

QivResultType OpenInstance(uint32_t comms_config, const char* applet_id, uint64_t& instance_id) {
  const auto record = std::make_shared<KyhIf>();
  // The new id is held locally, so the caller's variable changes only once the instance is open
  // and stored.
  uint64_t new_id = 0;
  KyhResult warning = KYH_SUCCESS;
  const KyhResult result =
      record->CreateSession(CutAppletId(applet_id).data(), &new_id, comms_config, &warning);
  g_LastKyhError = result;
  if (result != KYH_SUCCESS) return KyhIf::MapKYHErrorToQIVError(result);

  StoreInstance(record);
  instance_id = new_id;
  // The warning is a nonzero status, yet the instance is open and its id has been handed out. The
  // caller still has to close it.
  return warning == KYHIF_W_CREATED_NON_SHARED ? QIV_E_CREATED_NON_SHARED_SESSION : QIV_S_SUCCESS;
}

// Closes the sessions of an applet instance.
void ReleaseJexQivObjs(uint64_t instance_id) {
  const trace::Scope scope(Function::ReleaseJexQivObjs);
  std::erase_if(g_SessionMap, [&](const auto& entry) {
    const auto& [handle, qiv] = entry;
    scope.Note(Message::ReleasingQivObjects, trace::ReleasingObjects(instance_id));
    if (qiv->AppletInstanceId() != instance_id) return false;

    scope.Note(Message::ClosingJexQiv, trace::ClosingObject(qiv.get()));
    // The channel is closed before the entry goes, and callers run this before they close the
    // instance's own host session, which the channel uses.
    qiv->CloseSession(/*valid=*/true);
    scope.Note(Message::DeletingSessionFromMap, trace::DeletingSession(handle));
    return true;
  });
}

bool CanOpenApplet(uint32_t comms_config, const char* applet_id) {
  KyhIf record;
  uint64_t instance_id = 0;
  if (!applet_id) return false;
  // The record is local and never enters the instance map, so the probe must close what it opens.
  if (record.CreateSession(CutAppletId(applet_id).data(), &instance_id, comms_config, nullptr) !=
      KYH_SUCCESS) {
    return false;
  }
  record.CloseSession();
  return true;
}

}  // namespace

bool IsLoaded() {
  return g_QivLoaded;
}

QivResultType LoadOnce(uint32_t mode) {
  // The object is made even when the mode asks for no loading, because OpenSession cannot work
  // without it.
  if (!g_JexQiv) g_JexQiv = JexQiv::GetJexQiv();
  return g_QivLoaded || mode >= QIV_LOAD_NOTHING ? QIV_S_SUCCESS : QIVLoad(mode);
}

QivResultType QIVUnLoad() {
  const trace::Scope scope(Function::QIVUnLoad, trace::UnloadEnter());
  return scope.Run(trace::UnloadExit, [] {
    if (!g_QivLoaded) return QIV_E_ALREADY_DEINITIALIZED;

    // The loop may close sessions as it goes, because ReleaseJexQivObjs erases from the session
    // map and not from the one being walked.
    for (const auto& [instance_id, record] : g_AppletInstanceMap) {
      ReleaseJexQivObjs(instance_id);
      record->CloseSession();
    }
    for (const std::shared_ptr<KyhIf>& record : g_DisplacedInstances) record->CloseSession();
    g_DisplacedInstances.clear();
    g_AppletInstanceMap.clear();
    g_SessionMap.clear();
    g_JexQiv->Deinit();
    g_LastKyhError = KyhIf::UnloadKyhLibrary();
    g_QivLoaded = false;
    return QIV_S_SUCCESS;
  });
}

QivResultType QIVKyhInit(uint32_t comms_config, const char* applet_id, uint64_t* instance_id) {
  const QivResultType status = WithoutExceptions([&] {
    // A nonzero id means attaching, and this is decided before the name is looked at, so
    // AttachToInstance can receive a null name. An id of 0 asks for a new instance, which needs
    // one.
    if (instance_id && *instance_id != 0) return AttachToInstance(comms_config, applet_id, *instance_id);
    if (!applet_id) return QIV_E_INVALID_APP_NAME;
    return instance_id ? OpenInstance(comms_config, applet_id, *instance_id) : QIV_E_INVALID_PARAMS;
  });
  LogExit("QIVInit", Reports::KyhError, status);
  if (instance_id) trace::Scope(Function::QIVKyhInit).Exit(trace::InitExit(*instance_id, status));
  return status;
}

QivResultType CloseAppletInstance(uint64_t instance_id) {
  // This copy keeps the record alive after its map entry is erased below.
  const std::shared_ptr<KyhIf> record = GetAppletInstance(instance_id);
  if (!record) return QIV_E_INVALID_APP_INSTANCE_ID;

  ReleaseJexQivObjs(instance_id);
  const KyhResult result = record->CloseSession();
  g_LastKyhError = result;
  g_AppletInstanceMap.erase(instance_id);
  // Its sessions are closed, and so no channel uses any record of this id.
  CloseDisplacedInstances([&](const KyhIf& displaced) { return displaced.m_hSession == instance_id; });
  // With two instances open, closing one leaves the library loaded and closing the other unloads
  // it. A host session that fails to close also unloads everything, the other instances included,
  // and the caller then gets the status of QIVUnLoad.
  if (KyhIf::MapKYHErrorToQIVError(result) != QIV_S_SUCCESS || g_AppletInstanceMap.empty()) {
    return QIVUnLoad();
  }

  trace::Scope(Function::QIVDeInit).Note(Message::QivDeinitSuccess, trace::DeInitSucceeded(QIV_S_SUCCESS));
  return QIV_S_SUCCESS;
}

QivResultType ProbeCapabilities(uint32_t comms_config, const char* applet_id) {
  // A host library that a QIVInit has loaded is in use, and stays.
  const bool was_loaded = KyhIf::IsKyhLibraryLoaded();
  const KyhResult result = KyhIf::LoadKyhLibrary(g_QivCaps);
  g_LastKyhError = result;
  if (result != KYH_SUCCESS) {
    KyhIf::UnloadKyhLibrary();
    return QIV_E_UNAVAILABLE;
  }
  // This runs after the return expression has been evaluated, so the probe's session is closed
  // before the library goes. If this call did the loading, the unload's result replaces
  // g_LastKyhError.
  const ScopeExit unload([&] {
    if (!was_loaded) g_LastKyhError = KyhIf::UnloadKyhLibrary();
  });

  trace::Scope(Function::QIVGetCapabilities).Note(Message::KyhLoadSuccess, trace::KyhLoaded());
  return CanOpenApplet(comms_config, applet_id) && IsHwDrmSupported() ? QIV_S_SUCCESS : QIV_E_UNAVAILABLE;
}

QivResultType OpenSession(const QivProps& props, uint32_t& handle) {
  const std::shared_ptr<KyhIf> record = GetAppletInstance(props.AppletInstanceId);
  if (!record) return QIV_E_INVALID_APP_INSTANCE_ID;
  if (!g_JexQiv) return QIV_E_MEMORY;

  const QivResultType status = WithoutExceptions([&] { return g_JexQiv->EstablishSession(props, record); });
  if (GivesSession(status)) {
    // If the map cannot take the entry, no handle reaches the caller, so the session just
    // established is closed again.
    ScopeExit close_if_not_stored([] { g_JexQiv->CloseSession(/*valid=*/true); });
    g_SessionMap[g_JexQiv->SessionHandle()] = g_JexQiv;
    close_if_not_stored.Dismiss();
    handle = g_JexQiv->SessionHandle();
  } else if (status != QIV_E_MAX_QIV_SESSIONS_REACHED) {
    // A failed attempt is cleaned up, except when the session limit was the reason: the shared
    // object then still serves the session that is open, and closing it would end that one.
    g_JexQiv->CloseSession(/*valid=*/false);
  }
  g_LastKyhError = record->m_nLastError;
  return status;
}

QivResultType CloseSession(uint32_t handle) {
  // The handle must be in the map, since an empty node has no mapped value. It is taken out before
  // the close, so it is unknown afterwards even if closing fails. The node keeps the object alive
  // meanwhile.
  const QivResultType status = g_SessionMap.extract(handle).mapped()->CloseSession(/*valid=*/true);
  // The closed channel may have been the last user of a displaced record.
  CloseUnusedDisplacedInstances();
  return status;
}

std::shared_ptr<KyhIf> GetAppletInstance(uint64_t instance_id) {
  return Find(g_AppletInstanceMap, instance_id);
}

std::shared_ptr<JexQiv> GetJexQivObj(uint32_t handle) {
  return Find(g_SessionMap, handle);
}

bool AnyAppletInstanceOpen() {
  // This query takes the lock itself, unlike GetAppletInstance and GetJexQivObj, which rely on
  // their caller's.
  const ApiLock lock;
  return !g_AppletInstanceMap.empty();
}

bool IsSessionOpen(uint32_t handle) {
  const ApiLock lock;
  return g_SessionMap.contains(handle);
}

}  // namespace qiv
