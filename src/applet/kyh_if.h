// The binding of KYH64.dll, the platform's applet host interface library, and the host sessions opened
// through it. Everything here runs under the API lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jexQiv.h"
#include "render/qiv_caps.h"
#include "util/bytes.h"

namespace qiv {

// 0, a result of the host library (positive) or one of the binding (negative).
using KyhResult = int32_t;

inline constexpr KyhResult KYH_SUCCESS = 0;
inline constexpr KyhResult KYH_E_INSUFFICIENT_BUFFER = 0x200;
inline constexpr KyhResult KYH_E_SESSION_ABORTED = 0x400;
inline constexpr KyhResult KYH_E_UNKNOWN_APPLET = 0x402;
inline constexpr KyhResult KYH_E_MAX_SESSIONS = 0x100C;
inline constexpr KyhResult KYH_E_SHARED_SESSION_REFUSED = 0x100D;
inline constexpr KyhResult KYH_E_MAX_SHARED_SESSIONS = 0x100E;

inline constexpr KyhResult KYHIF_E_NOT_LOADED = -1;  // also: not found, not trusted or not loadable
inline constexpr KyhResult KYHIF_E_SESSION_EXISTS = -6;
inline constexpr KyhResult KYHIF_E_NO_SESSION = -7;
inline constexpr KyhResult KYHIF_W_CREATED_NON_SHARED = -8;
inline constexpr KyhResult KYHIF_E_INVALID_PARAMS = -9;
inline constexpr KyhResult KYHIF_E_LAST_REFERENCE = -10;
inline constexpr KyhResult KYHIF_S_STILL_REFERENCED = -11;
inline constexpr KyhResult KYHIF_E_SESSION_NOT_ALIVE = -12;
inline constexpr KyhResult KYHIF_E_REGISTRY = -13;
inline constexpr KyhResult KYHIF_E_ENTRY_POINT_MISSING = -14;
inline constexpr KyhResult KYHIF_E_NOTHING_LOADED = -15;

inline constexpr uint32_t KYH_SESSION_ALIVE = 0;
inline constexpr uint32_t KYH_SESSION_ENDED = 1;

struct KyhSessionInfo {
  uint32_t state = 0;
  uint32_t flags = 0;
};

// One applet instance. Every operation leaves its result in m_nLastError.
struct KyhIf {
  // Finds the library, checks its signature and signer, loads, binds and initialises it, unless that is done.
  // When only its initialisation fails, it stays loaded.
  static KyhResult LoadKyhLibrary(QivCaps& caps);
  static KyhResult UnloadKyhLibrary();
  static bool IsKyhLibraryLoaded();

  // A result without a status of its own gives `fallback`.
  static QivResultType MapKYHErrorToQIVError(KyhResult result,
                                             QivResultType fallback = QIV_E_INTERNAL_SERVICE_ERROR);

  // Adopts the session *instance_id or, when that is 0, opens one and writes its id there. *warning, if
  // given, is written only with KYHIF_W_CREATED_NON_SHARED.
  KyhResult CreateSession(const char* applet_id, uint64_t* instance_id, uint32_t comms_config,
                          KyhResult* warning);

  // Ends the host session, unless it was adopted, and drops one reference.
  KyhResult CloseSession();

  // Asks about any host session, such as one that is to be adopted.
  KyhResult GetSessionInfo(uint64_t instance_id, KyhSessionInfo& info);
  bool IsSessionAlive();

  // A message channel's reference to a living session. The last reference is the instance's own and stays.
  KyhResult AddReference();
  KyhResult DropReference();

  // `received` is what the host library claims to have written; it may exceed the receive area.
  KyhResult SendAndRecv(uint32_t command_id, ByteView request, MutableBytes receive_area, size_t& received);

  uint64_t m_hSession = 0;  // the applet instance id
  bool m_bAdopted = false;
  uint32_t m_nRefCount = 0;
  uint32_t ui32CommsConfig = 0;
  KyhResult m_nLastError = KYH_SUCCESS;

 private:
  KyhResult Keep(KyhResult result) { return m_nLastError = result; }
  KyhResult OpenHostSession(const char* applet_id, uint32_t comms_config, KyhResult* warning);
  KyhResult RequireLivingSession();
};

}  // namespace qiv
