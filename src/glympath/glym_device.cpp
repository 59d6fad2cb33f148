// The life of a CGlymDevice: choosing a transport, creating the protected service, and releasing both.
#include "glympath/glym_device.h"

#include <algorithm>
#include <cstdio>

#include "platform/maker_ids.h"

namespace qiv {

DWORD ZovaLog(const char* text, HRESULT code) {
  constexpr size_t kLogLineSize = 260;
  const DWORD error = GetLastError();
  const unsigned value = FAILED(code) ? static_cast<DWORD>(code) : error;

  char line[kLogLineSize];
  std::snprintf(line, sizeof line, "** ZOVA: %s returned %s (0x%x)", text, "", value);
  OutputDebugStringA(line);
  return error;
}

CGlymDevice::~CGlymDevice() {
  if (!HasExchangedZovaKeys()) return;
  ZovaLog("CleanupZOVA Called from CGlymDevice Destructor\n");
  CleanupZOVA();
}

GlymZovaStatusType CGlymDevice::InitializeDevice(IDirect3DDevice9* device,
                                                 IDirect3DCryptoSession9* crypto_session, uint32_t mode) {
  m_pDX9CryptoSession = crypto_session;
  if (!crypto_session) return GLYM_STATUS_BAD_POINTER;

  m_operations = mode == kGlymCryptoSessionMode ? CryptoSessionOperations() : AuxDeviceOperations();
  return CreateDevice(m_operations.create_dx9, device, mode);
}

GlymZovaStatusType CGlymDevice::InitializeDeviceDX11(ID3D11Device* device, ID3D11DeviceContext* context,
                                                     ID3D11VideoContext* video_context,
                                                     ID3D11CryptoSession* crypto_session, uint32_t mode) {
  m_pDX11CryptoSession = crypto_session;
  if (!crypto_session) return GLYM_STATUS_BAD_POINTER;
  m_pDX11DeviceContext = context;
  if (!context) return GLYM_STATUS_BAD_POINTER;
  m_pDX11VideoContext = video_context;
  if (!video_context) return GLYM_STATUS_BAD_POINTER;
  if (mode != kGlymCryptoSessionMode) return GLYM_STATUS_NOT_SUPPORTED;

  m_operations = CryptoSessionOperations();
  return CreateDevice(m_operations.create_dx11, device, mode);
}

template <typename Device>
GlymZovaStatusType CGlymDevice::CreateDevice(HRESULT (CGlymDevice::*create)(Device*), Device* device,
                                             uint32_t mode) {
  if (!device) return GLYM_STATUS_BAD_POINTER;
  if (m_State != State::NothingCreated && mode == kGlymAuxDeviceMode) UninitializeDevice();

  if (FAILED((this->*create)(device))) return GLYM_STATUS_INTERNAL_ERROR;
  if (FAILED((this->*m_operations.query)())) {
    UninitializeDevice();
    return GLYM_STATUS_NOT_SUPPORTED;
  }
  m_DeviceMode = mode;
  return GLYM_STATUS_SUCCESS;
}

GlymZovaStatusType CGlymDevice::CreateGlym(uint32_t key_exchange_type, uint32_t session_type,
                                           const uint8_t* key_a, const uint8_t* key_b, const uint8_t* key_c) {
  if (m_State != State::DeviceCreated) return GLYM_STATUS_GLYM_DEVICE_NOT_INITIALIZED;

  GlymZovaStatusType status = GLYM_STATUS_SUCCESS;
  if (m_DeviceMode != kGlymCryptoSessionMode) {
    if (!IsKeyExchangeTypeSupported(key_exchange_type)) return GLYM_STATUS_KEY_EXCHANGE_TYPE_NOT_SUPPORTED;
    const AuxServiceParameter parameter = {.KeyExchangeType = static_cast<uint16_t>(key_exchange_type),
                                           .HasOtherSessionType = session_type != kGlymSingleStreamSession,
                                           .SessionType = static_cast<uint8_t>(session_type)};
    if (FAILED(AuxCreateAccelService(GUID_GLYM_ACCEL_SERVICE, parameter))) {
      status = GLYM_STATUS_GLYM_SERVICE_CREATE_ERROR;
    }
  }

  if (key_exchange_type != kGlymKeyExchangeZova) {
    if (!key_a || !key_b || !key_c) return GLYM_STATUS_BAD_POINTER;
    std::copy_n(key_a, kGlymKeySize, m_keyA.begin());
    std::copy_n(key_b, kGlymKeySize, m_keyB.begin());
    std::copy_n(key_c, kGlymKeySize, m_Key0.begin());
  }
  m_SessionType = session_type;
  m_KeyExchangeType = key_exchange_type;
  m_State = State::ServiceCreated;
  return status;
}

GlymZovaStatusType CGlymDevice::UninitializeDevice() {
  if (HasExchangedZovaKeys()) {
    ZovaLog("CleanupZOVA Called from CGlymDevice Uninitialize Device\n");
    CleanupZOVA();
  }

  m_pDX9CryptoSession.Reset();
  m_pDX11CryptoSession.Reset();
  m_pDX11DeviceContext.Reset();
  m_pDX11VideoContext.Reset();
  if (m_operations.destroy) (this->*m_operations.destroy)(&GUID_GLYM_ACCEL_SERVICE, nullptr);

  m_bKeyExchanged = false;
  m_bHandleMode = false;
  m_ApiVersion = kGlymApiVersion;
  m_SessionType = kGlymSingleStreamSession;
  m_KeyExchangeType = 0;
  m_Handles = {};
  ClearKeys();
  AuxDeviceRelease();
  return GLYM_STATUS_SUCCESS;
}

bool CGlymDevice::HasExchangedZovaKeys() const {
  return m_bKeyExchanged && (m_KeyExchangeType & kGlymKeyExchangeZova);
}

void CGlymDevice::ClearKeys() {
  for (Key* key : {&m_Key0, &m_Key1, &m_keyA, &m_keyB}) Wipe(key->data(), key->size());
}

}  // namespace qiv
