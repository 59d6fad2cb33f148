#include "applet/kyh_if.h"

#include <windows.h>

#include <string>
#include <utility>

#include "applet/kyh_location.h"
#include "applet/kyh_trust.h"
#include "platform/handles.h"

namespace qiv {
namespace {

constexpr uint32_t kNonSharedSession = 0;
constexpr uint32_t kSharedSession = 1;

struct SendRecvDataParams {
  const uint8_t* pSendReq;
  uint32_t ui32ReqBufLen;
  uint8_t* pRecvBuf;
  uint32_t ui32RecvBufLen;  // in: the capacity; out: the bytes received
};
static_assert(sizeof(SendRecvDataParams) == 32);

struct Binding {
  HMODULE module;
  void* library;  // the first argument of every call
  KyhResult (*KYH_Initialize)(void** library, void* reserved, uint32_t flags);
  KyhResult (*KYH_Deinit)(void* library);
  KyhResult (*KYH_CreateSession)(void* library, const char* applet_id, uint32_t flags, void* reserved,
                                 uint64_t* session);
  KyhResult (*KYH_CloseSession)(void* library, uint64_t* session);
  KyhResult (*KYH_SendAndRecv2)(void* library, uint64_t session, uint32_t command_id,
                                SendRecvDataParams* data, void* reserved);
  KyhResult (*KYH_GetSessionInfo)(void* library, uint64_t session, KyhSessionInfo* info);
};

// Without a destructor: the library must be de-initialised before it is freed, and only the unload does that.
Binding g_host;

template <typename Function>
bool Bind(HMODULE module, const char* name, Function*& entry_point) {
  entry_point = reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  return entry_point != nullptr;
}

bool BindEntryPoints(HMODULE module, Binding& host) {
  return Bind(module, "KYH_Initialize", host.KYH_Initialize) && Bind(module, "KYH_Deinit", host.KYH_Deinit) &&
         Bind(module, "KYH_CreateSession", host.KYH_CreateSession) &&
         Bind(module, "KYH_CloseSession", host.KYH_CloseSession) &&
         Bind(module, "KYH_SendAndRecv2", host.KYH_SendAndRecv2) &&
         Bind(module, "KYH_GetSessionInfo", host.KYH_GetSessionInfo);
}

KyhResult LoadAndBind() {
  const std::optional<std::wstring> folder = FindKyhFolder();
  if (!folder) return KYHIF_E_REGISTRY;
  if (folder->empty()) return KYHIF_E_NOT_LOADED;

  const std::wstring path = *folder + L"\\KYH64.dll";
  // Held open from the check to the load, and shared for reading only, so that no one can write, rename or
  // delete the file in between: the code that runs is the code whose signature was checked.
  const HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return KYHIF_E_NOT_LOADED;
  const UniqueHandle checked_file(opened);
  if (!IsSignedByMaker(path.c_str())) return KYHIF_E_NOT_LOADED;

  UniqueModule module(LoadLibraryW(path.c_str()));
  if (!module) return KYHIF_E_NOT_LOADED;

  Binding host{};
  if (!BindEntryPoints(module.get(), host)) return KYHIF_E_ENTRY_POINT_MISSING;
  host.module = module.release();
  g_host = host;
  return KYH_SUCCESS;
}

}  // namespace

KyhResult KyhIf::LoadKyhLibrary(QivCaps& caps) {
  if (IsKyhLibraryLoaded()) {
    caps |= QIV_CAPS_KYH_LOADED;
    return KYH_SUCCESS;
  }

  caps &= ~QIV_CAPS_KYH_LOADED;
  if (const KyhResult result = LoadAndBind(); result != KYH_SUCCESS) return result;
  caps |= QIV_CAPS_KYH_LOADED;
  return g_host.KYH_Initialize(&g_host.library, nullptr, 0);
}

KyhResult KyhIf::UnloadKyhLibrary() {
  if (!IsKyhLibraryLoaded()) return KYHIF_E_NOTHING_LOADED;

  const Binding host = std::exchange(g_host, {});
  const KyhResult result = host.KYH_Deinit(host.library);
  const bool freed = FreeLibrary(host.module);
  return result == KYH_SUCCESS && !freed ? KYHIF_E_NOT_LOADED : result;
}

bool KyhIf::IsKyhLibraryLoaded() {
  return g_host.module != nullptr;
}

QivResultType KyhIf::MapKYHErrorToQIVError(KyhResult result, QivResultType fallback) {
  switch (result) {
    case KYH_SUCCESS:
    case KYHIF_S_STILL_REFERENCED:
      return QIV_S_SUCCESS;
    case KYHIF_E_SESSION_NOT_ALIVE:
      return QIV_E_APP_SESSION_NOT_ALIVE;
    case KYHIF_E_REGISTRY:
      return QIV_E_REGISTRY_READ_ERROR;
    case KYHIF_E_ENTRY_POINT_MISSING:
      return QIV_E_INTERNAL_SVC_API_UNAVAILABLE;
    case KYH_E_INSUFFICIENT_BUFFER:
      return QIV_E_INSUFFICIENT_BUFFER_SIZE;
    case KYH_E_SESSION_ABORTED:
      return QIV_E_APP_SESSION_ABORTED;
    case KYH_E_UNKNOWN_APPLET:
      return QIV_E_INVALID_APP_NAME;
    case KYH_E_MAX_SESSIONS:
    case KYH_E_MAX_SHARED_SESSIONS:
      return QIV_E_MAX_APP_SESSIONS_REACHED;
    case KYH_E_SHARED_SESSION_REFUSED:
      return QIV_E_SHARED_SESSION_NOT_SUPPORTED;
    default:
      return fallback;
  }
}

KyhResult KyhIf::CreateSession(const char* applet_id, uint64_t* instance_id, uint32_t comms_config,
                               KyhResult* warning) {
  if (!IsKyhLibraryLoaded()) return Keep(KYHIF_E_NOT_LOADED);
  if (m_hSession != 0) return Keep(KYHIF_E_SESSION_EXISTS);

  if (instance_id && *instance_id != 0) {
    m_hSession = *instance_id;
    m_bAdopted = true;
  } else {
    if (!applet_id || !instance_id) return Keep(KYHIF_E_INVALID_PARAMS);
    if (Keep(OpenHostSession(applet_id, comms_config, warning)) != KYH_SUCCESS) return m_nLastError;
    *instance_id = m_hSession;
  }
  m_nRefCount = 1;
  ui32CommsConfig = comms_config;
  return Keep(KYH_SUCCESS);
}

KyhResult KyhIf::OpenHostSession(const char* applet_id, uint32_t comms_config, KyhResult* warning) {
  const auto open = [&](uint32_t flags) {
    return g_host.KYH_CreateSession(g_host.library, applet_id, flags, nullptr, &m_hSession);
  };
  if (comms_config & QIV_COMMSSESSION_NON_SHARED) return open(kNonSharedSession);

  const KyhResult shared = open(kSharedSession);
  const bool may_retry = (comms_config & QIV_COMMSSESSION_SHARED_FAIL_FIX) != 0;
  if (shared != KYH_E_SHARED_SESSION_REFUSED || !may_retry) return shared;

  const KyhResult non_shared = open(kNonSharedSession);
  if (non_shared == KYH_SUCCESS && warning) *warning = KYHIF_W_CREATED_NON_SHARED;
  return non_shared;
}

KyhResult KyhIf::CloseSession() {
  if (!IsKyhLibraryLoaded()) return Keep(KYHIF_E_NOT_LOADED);
  if (m_hSession == 0) return Keep(KYHIF_E_NO_SESSION);
  if (m_nRefCount == 0) return Keep(KYHIF_E_SESSION_NOT_ALIVE);

  if (!m_bAdopted && Keep(g_host.KYH_CloseSession(g_host.library, &m_hSession)) != KYH_SUCCESS) {
    return m_nLastError;
  }
  m_bAdopted = false;
  m_hSession = 0;
  --m_nRefCount;
  return Keep(m_nRefCount > 0 ? KYHIF_S_STILL_REFERENCED : KYH_SUCCESS);
}

KyhResult KyhIf::GetSessionInfo(uint64_t instance_id, KyhSessionInfo& info) {
  if (!IsKyhLibraryLoaded()) return Keep(KYHIF_E_NOT_LOADED);
  return Keep(g_host.KYH_GetSessionInfo(g_host.library, instance_id, &info));
}

bool KyhIf::IsSessionAlive() {
  if (IsKyhLibraryLoaded() && m_hSession == 0) {
    Keep(KYHIF_E_NO_SESSION);
    return false;
  }
  KyhSessionInfo info;
  return GetSessionInfo(m_hSession, info) == KYH_SUCCESS && info.state == KYH_SESSION_ALIVE;
}

KyhResult KyhIf::RequireLivingSession() {
  if (!IsSessionAlive() && m_nLastError == KYH_SUCCESS) return Keep(KYHIF_E_SESSION_NOT_ALIVE);
  return m_nLastError;
}

KyhResult KyhIf::AddReference() {
  if (RequireLivingSession() == KYH_SUCCESS) ++m_nRefCount;
  return m_nLastError;
}

KyhResult KyhIf::DropReference() {
  if (RequireLivingSession() != KYH_SUCCESS) return m_nLastError;
  if (m_nRefCount <= 1) return Keep(KYHIF_E_LAST_REFERENCE);
  --m_nRefCount;
  return KYH_SUCCESS;
}

KyhResult KyhIf::SendAndRecv(uint32_t command_id, ByteView request, MutableBytes receive_area,
                             size_t& received) {
  received = 0;
  if (!IsKyhLibraryLoaded()) return Keep(KYHIF_E_NOT_LOADED);

  SendRecvDataParams data{request.data(), static_cast<uint32_t>(request.size()), receive_area.data(),
                          static_cast<uint32_t>(receive_area.size())};
  Keep(g_host.KYH_SendAndRecv2(g_host.library, m_hSession, command_id, &data, nullptr));
  received = data.ui32RecvBufLen;
  return m_nLastError;
}

}  // namespace qiv
