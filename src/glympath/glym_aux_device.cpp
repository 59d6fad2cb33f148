// The other transport: each function is an extension call of a small DXVA2 decoder that the driver offers for
// this purpose alone.
#include <algorithm>
#include <limits>

#include "glympath/glym_device.h"
#include "platform/maker_ids.h"

namespace qiv {
namespace {

// A decoder needs a render target, though this one never draws.
constexpr UINT kSurfaceSide = 16;
constexpr auto kSurfaceFormat = static_cast<D3DFORMAT>(MAKEFOURCC('I', 'M', 'C', '3'));

// A list that the decoder service hands out in COM task memory.
template <typename T>
struct ServiceList {
  ServiceList() = default;
  ServiceList(const ServiceList&) = delete;
  ServiceList& operator=(const ServiceList&) = delete;
  ~ServiceList() { CoTaskMemFree(items); }

  bool Empty() const { return !items || count == 0; }

  T* items = nullptr;
  UINT count = 0;
};

// The index of `wanted`, or `count` when the list lacks it.
uint32_t AuxFindAccelGuid(uint32_t count, const GUID* list, const GUID& wanted) {
  return list ? static_cast<uint32_t>(std::find(list, list + count, wanted) - list) : count;
}

HRESULT CheckAuxDecoderOffered(IDirectXVideoDecoderService& service) {
  ServiceList<GUID> decoders;
  HRESULT hr = service.GetDecoderDeviceGuids(&decoders.count, &decoders.items);
  if (FAILED(hr)) return hr;
  if (AuxFindAccelGuid(decoders.count, decoders.items, GUID_GLYM_AUX_DECODER) == decoders.count) {
    return E_FAIL;
  }

  ServiceList<D3DFORMAT> formats;
  hr = service.GetDecoderRenderTargets(GUID_GLYM_AUX_DECODER, &formats.count, &formats.items);
  if (FAILED(hr)) return hr;
  return formats.Empty() ? E_FAIL : S_OK;
}

// An extension call that carries no video.
HRESULT AuxExecute(IDirectXVideoDecoder& decoder, uint32_t function, MutableBytes input,
                   MutableBytes output) {
  DXVA2_DecodeExtensionData extension = {.Function = function,
                                         .pPrivateInputData = input.data(),
                                         .PrivateInputDataSize = static_cast<UINT>(input.size()),
                                         .pPrivateOutputData = output.data(),
                                         .PrivateOutputDataSize = static_cast<UINT>(output.size())};
  const DXVA2_DecodeExecuteParams params = {
      .NumCompBuffers = 0, .pCompressedBuffers = nullptr, .pExtensionData = &extension};
  return decoder.Execute(&params);
}

}  // namespace

CGlymDevice::Operations CGlymDevice::AuxDeviceOperations() {
  return {.create_dx9 = &CGlymDevice::AuxDeviceCreate,
          .destroy = &CGlymDevice::AuxDeviceDestroy,
          .execute = &CGlymDevice::AuxDeviceExecute,
          .query = &CGlymDevice::AuxDeviceQuery};
}

HRESULT CGlymDevice::AuxDeviceCreate(IDirect3DDevice9* device) {
  if (!device) return E_POINTER;
  AuxDeviceRelease();

  const HRESULT hr = AuxCreateDecoder(device);
  if (FAILED(hr)) {
    AuxDeviceRelease();
    return hr;
  }
  m_State = State::DeviceCreated;
  return S_OK;
}

HRESULT CGlymDevice::AuxCreateDecoder(IDirect3DDevice9* device) {
  HRESULT hr = DXVA2CreateVideoService(device, IID_IDirectXVideoDecoderService,
                                       reinterpret_cast<void**>(m_pAuxVideoService.GetAddressOf()));
  if (FAILED(hr)) return hr;
  hr = CheckAuxDecoderOffered(*m_pAuxVideoService.Get());
  if (FAILED(hr)) return hr;

  const DXVA2_VideoDesc description{};
  ServiceList<DXVA2_ConfigPictureDecode> configurations;
  hr = m_pAuxVideoService->GetDecoderConfigurations(GUID_GLYM_AUX_DECODER, &description, nullptr,
                                                    &configurations.count, &configurations.items);
  if (FAILED(hr)) return hr;
  if (configurations.Empty()) return E_FAIL;

  hr = m_pAuxVideoService->CreateSurface(kSurfaceSide, kSurfaceSide, 0, kSurfaceFormat, D3DPOOL_DEFAULT, 0,
                                         DXVA2_VideoDecoderRenderTarget, m_pAuxSurface.GetAddressOf(),
                                         nullptr);
  if (FAILED(hr)) return hr;
  return m_pAuxVideoService->CreateVideoDecoder(GUID_GLYM_AUX_DECODER, &description, configurations.items,
                                                m_pAuxSurface.GetAddressOf(), 1, m_pAuxDevice.GetAddressOf());
}

void CGlymDevice::AuxDeviceRelease() {
  m_pAuxDevice.Reset();
  m_pAuxVideoService.Reset();
  m_pAuxSurface.Reset();
  AuxDeviceReset();
}

HRESULT CGlymDevice::AuxDeviceExecute(uint32_t function, MutableBytes input, MutableBytes output) {
  return m_pAuxDevice ? AuxExecute(*m_pAuxDevice.Get(), function, input, output) : E_UNEXPECTED;
}

HRESULT CGlymDevice::AuxDeviceQuery() {
  UniqueCoTask<GUID> accelerators;
  uint32_t count = 0;
  const HRESULT hr = AuxGetAccelGuids(accelerators, count);
  if (FAILED(hr)) return hr;
  return AuxFindAccelGuid(count, accelerators.get(), GUID_GLYM_ACCEL_SERVICE) < count ? S_OK : E_FAIL;
}

HRESULT CGlymDevice::AuxGetAccelGuids(UniqueCoTask<GUID>& list, uint32_t& count) {
  count = 0;
  if (!m_pAuxDevice || m_State == State::NothingCreated) return E_UNEXPECTED;

  int32_t offered = 0;
  if (FAILED(AuxDeviceExecute(kAuxGetAccelGuidCount, {}, MutableBytesOf(offered))) || offered <= 0) {
    return E_FAIL;
  }

  const size_t size = offered * sizeof(GUID);
  if (size > std::numeric_limits<UINT>::max()) return E_OUTOFMEMORY;
  UniqueCoTask<GUID> guids(static_cast<GUID*>(CoTaskMemAlloc(size)));
  if (!guids) return E_OUTOFMEMORY;
  if (FAILED(AuxDeviceExecute(kAuxGetAccelGuids, {}, {reinterpret_cast<uint8_t*>(guids.get()), size}))) {
    return E_FAIL;
  }

  list = std::move(guids);
  count = offered;
  return S_OK;
}

uint32_t CGlymDevice::IsKeyExchangeTypeSupported(uint32_t type) {
  AuxAccelCaps caps{};
  if (m_State != State::DeviceCreated || FAILED(AuxQueryAccelCaps(GUID_GLYM_ACCEL_SERVICE, caps))) return 0;
  return caps.KeyExchangeTypes & type;
}

HRESULT CGlymDevice::AuxQueryAccelCaps(GUID accelerator, AuxAccelCaps& caps) {
  if (!m_pAuxDevice || m_State == State::NothingCreated) return E_UNEXPECTED;
  const HRESULT hr = AuxDeviceExecute(kAuxQueryAccelCaps, MutableBytesOf(accelerator), MutableBytesOf(caps));
  return FAILED(hr) ? E_FAIL : S_OK;
}

// The parameter travels in the output buffer.
HRESULT CGlymDevice::AuxCreateAccelService(GUID accelerator, AuxServiceParameter parameter) {
  if (!m_pAuxDevice || m_State != State::DeviceCreated) return E_UNEXPECTED;
  return AuxDeviceExecute(kAuxCreateAccelService, MutableBytesOf(accelerator), MutableBytesOf(parameter));
}

HRESULT CGlymDevice::AuxDeviceDestroy(const GUID* accelerator, void* output) {
  if (!accelerator) return E_POINTER;
  if (!m_pAuxDevice || m_State != State::ServiceCreated) return E_UNEXPECTED;

  GUID input = *accelerator;
  m_State = State::DeviceCreated;
  return AuxDeviceExecute(kAuxDestroyAccelService, MutableBytesOf(input),
                          {static_cast<uint8_t*>(output), size_t{0}});
}

}  // namespace qiv
