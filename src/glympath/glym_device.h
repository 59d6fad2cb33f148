// CGlymDevice, a renderer's handle on the graphics driver's protected path.
#pragma once

#include <windows.h>

#include <d3d11.h>
#include <d3d9.h>
#include <dxva2api.h>
#include <wrl/client.h>

#include <array>
#include <cstdint>
#include <span>

#include "diag/glym_status.h"
#include "glympath/driver_records.h"
#include "platform/content_protection.h"
#include "platform/handles.h"
#include "util/bytes.h"
#include "util/wipe.h"

namespace qiv {

// How functions reach the driver: as key exchanges of the crypto session, or, in every other mode and over
// Direct3D 9 only, as extension calls of an auxiliary video decoder.
constexpr uint32_t kGlymAuxDeviceMode = 0;
constexpr uint32_t kGlymCryptoSessionMode = 1;

// The newest version of the driver interface that the device speaks.
constexpr uint32_t kGlymApiVersion = 0x30000;

// The key-exchange type that needs no keys from the caller. The types are bits of a mask.
constexpr uint32_t kGlymKeyExchangeZova = 0x10;

constexpr uint32_t kGlymSingleStreamSession = 1;
constexpr uint32_t kGlymDualStreamSession = 2;

// Stream types. Images travel on stream 0.
constexpr uint32_t kGlymStream0 = 0;
constexpr uint32_t kGlymStream1 = 1;
constexpr uint32_t kGlymImageStream = 4;

// Writes the device's debug line, with `code` when that is negative and else with the thread's last error,
// and returns the last error.
DWORD ZovaLog(const char* text, HRESULT code = E_FAIL);

// A session is: InitializeDevice or InitializeDeviceDX11, CreateGlym, ForceHeavyMode, GetGlymHandle,
// SetNewKey before each image, and UninitializeDevice. The device has no lock; its caller serialises.
class CGlymDevice {
 public:
  CGlymDevice() = default;
  CGlymDevice(const CGlymDevice&) = delete;
  CGlymDevice& operator=(const CGlymDevice&) = delete;
  ~CGlymDevice();

  // Both hold a reference to the interfaces after `device`, even when they fail, until UninitializeDevice.
  GlymZovaStatusType InitializeDevice(IDirect3DDevice9* device, IDirect3DCryptoSession9* crypto_session,
                                      uint32_t mode);
  GlymZovaStatusType InitializeDeviceDX11(ID3D11Device* device, ID3D11DeviceContext* context,
                                          ID3D11VideoContext* video_context,
                                          ID3D11CryptoSession* crypto_session, uint32_t mode);

  // Creates the protected service. Every type but kGlymKeyExchangeZova needs all three keys; `key_c` becomes
  // the current key of stream 0.
  GlymZovaStatusType CreateGlym(uint32_t key_exchange_type, uint32_t session_type, const uint8_t* key_a,
                                const uint8_t* key_b, const uint8_t* key_c);

  // Agrees the interface version with the driver.
  GlymZovaStatusType ForceHeavyMode(uint32_t requested_version);

  // Asks for the handle of the protected session. From then on, also after a failure, keys are sent as they
  // are.
  GlymZovaStatusType GetGlymHandle(uint32_t* handle);

  // Gives the driver the key under which it decrypts a stream. Before GetGlymHandle that takes a key
  // exchange, and the key travels encrypted under its predecessor.
  GlymZovaStatusType SetNewKey(uint32_t stream_type, const uint8_t key[kGlymKeySize]);

  // The end of a session whose keys were exchanged: one stream's key, or both keys and the session itself.
  HRESULT InvalidateStreamKey(uint32_t stream);
  HRESULT CleanupZOVA();

  // Releases every interface and wipes every key. It always succeeds, and may be repeated.
  GlymZovaStatusType UninitializeDevice();

  // Non-zero when the auxiliary device offers the type. It can be asked only before CreateGlym.
  uint32_t IsKeyExchangeTypeSupported(uint32_t type);

 protected:
  enum class KeyExchangeMode : uint32_t { Plain = 0, Heavy = 1, Id = 2 };

  // What a key exchange with the driver leaves behind. The device runs none itself, so only a subclass that
  // does will see these change.
  bool m_bKeyExchanged = false;
  KeyExchangeMode m_KeyExchangeMode = KeyExchangeMode::Plain;
  std::array<uint32_t, 2> m_Handles{};

 private:
  template <typename Interface>
  using ComPtr = Microsoft::WRL::ComPtr<Interface>;
  using Key = SecretArray<kGlymKeySize>;

  enum class State : uint32_t { NothingCreated, DeviceCreated, ServiceCreated };

  // The operations of a transport. An empty slot is never called.
  struct Operations {
    HRESULT (CGlymDevice::*create_dx9)(IDirect3DDevice9* device) = nullptr;
    HRESULT (CGlymDevice::*create_dx11)(ID3D11Device* device) = nullptr;
    HRESULT (CGlymDevice::*destroy)(const GUID* accelerator, void* output) = nullptr;
    HRESULT (CGlymDevice::*execute)(uint32_t function, MutableBytes input, MutableBytes output) = nullptr;
    HRESULT (CGlymDevice::*query)() = nullptr;
  };

  // glym_device.cpp: set-up and tear-down.
  template <typename Device>
  GlymZovaStatusType CreateDevice(HRESULT (CGlymDevice::*create)(Device*), Device* device, uint32_t mode);
  bool HasExchangedZovaKeys() const;
  void ClearKeys();

  // glym_session.cpp: commands.
  HRESULT Execute(GlymFunctionId function, MutableBytes input, MutableBytes output);
  HRESULT ExecuteSessionCommand(MutableBytes input);
  GlymZovaStatusType FillKeySlot(std::span<uint8_t, kGlymKeySize> slot, const uint8_t* key,
                                 const Key& current) const;

  // glym_crypto_session.cpp: the crypto session as transport.
  static Operations CryptoSessionOperations();
  template <typename Device>
  HRESULT CryptoSessionCreate(Device* device);
  HRESULT CryptoSessionQuery();
  HRESULT CryptoSessionDestroy(const GUID* accelerator, void* output);
  HRESULT CryptoSessionExecute(uint32_t function, MutableBytes input, MutableBytes output);
  bool HasCryptoSession() const;
  HRESULT NegotiateKeyExchange(const GUID& function, MutableBytes params);

  // glym_aux_device.cpp: the auxiliary decoder as transport.
  static Operations AuxDeviceOperations();
  HRESULT AuxDeviceCreate(IDirect3DDevice9* device);
  HRESULT AuxDeviceQuery();
  HRESULT AuxDeviceDestroy(const GUID* accelerator, void* output);
  HRESULT AuxDeviceExecute(uint32_t function, MutableBytes input, MutableBytes output);
  void AuxDeviceRelease();
  void AuxDeviceReset() { m_State = State::NothingCreated; }
  HRESULT AuxCreateDecoder(IDirect3DDevice9* device);
  HRESULT AuxCreateAccelService(GUID accelerator, AuxServiceParameter parameter);
  HRESULT AuxQueryAccelCaps(GUID accelerator, AuxAccelCaps& caps);
  HRESULT AuxGetAccelGuids(UniqueCoTask<GUID>& list, uint32_t& count);

  State m_State = State::NothingCreated;
  Operations m_operations;
  uint32_t m_DeviceMode = kGlymAuxDeviceMode;
  uint32_t m_ApiVersion = kGlymApiVersion;
  uint32_t m_SessionType = kGlymSingleStreamSession;
  uint32_t m_KeyExchangeType = 0;
  bool m_bHandleMode = false;

  // The current key of each stream, and the first two keys of CreateGlym.
  Key m_Key0;
  Key m_Key1;
  Key m_keyA;
  Key m_keyB;

  ComPtr<IDirectXVideoDecoderService> m_pAuxVideoService;
  ComPtr<IDirectXVideoDecoder> m_pAuxDevice;
  ComPtr<IDirect3DSurface9> m_pAuxSurface;

  ComPtr<IDirect3DCryptoSession9> m_pDX9CryptoSession;
  ComPtr<ID3D11CryptoSession> m_pDX11CryptoSession;
  ComPtr<ID3D11DeviceContext> m_pDX11DeviceContext;
  ComPtr<ID3D11VideoContext> m_pDX11VideoContext;
};

}  // namespace qiv
