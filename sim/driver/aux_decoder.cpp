/*
 * Answers the DXVA2 calls that find and create the auxiliary decoder, then carries accelerator
 * commands through that decoder's Execute. A caller lists decoders, formats and configurations,
 * makes the one surface, and creates the decoder with it. Execute handles the accelerator
 * functions itself and hands other function numbers to a ProtectedPath, which exists only between
 * the create and destroy commands. Well-formed accelerator commands are also passed to Receive,
 * whose result becomes the return value.
 */
#include "sim/driver/aux_decoder.h"

#include <d3d9.h>
#include <dxva2api.h>

#include <algorithm>
#include <vector>

#include "platform/maker_ids.h"
#include "sim/base/com_object.h"
#include "sim/driver/protected_path.h"

namespace sim::driver {
namespace {

enum AuxFunction : uint32_t {
  kCountAccelerators = 1,
  kListAccelerators = 2,
  kQueryAccelCaps = 7,
  kCreateAccelService = 8,
  kDestroyAccelService = 9,
};

// The caps answer is 20 bytes, all zero but for the key exchange types stored from byte 4.
constexpr size_t kCapsSize = 20;
constexpr size_t kKeyExchangeTypesAt = 4;
constexpr size_t kServiceParameterSize = 4;

constexpr UINT kSurfaceSide = 16;
constexpr auto kSurfaceFormat = static_cast<D3DFORMAT>(MAKEFOURCC('I', 'M', 'C', '3'));

// Stands for the decoders and accelerators that a driver lists beside the ones that the library wants.
constexpr GUID kOtherGuid = {0x0de7c0de, 0x51ab, 0x4e11, {0x9a, 0x07, 0x3c, 0x55, 0x71, 0xe2, 0x08, 0x6b}};

// The render target that a decoder must have; nothing is ever done with it.
class Surface : public Com<IDirect3DSurface9> {};

// Commands arrive as the extension data of Execute, never as compressed video buffers. The
// object's only state is the optional service.
class Decoder : public Com<IDirectXVideoDecoder> {
 public:
  Decoder() { Serve<&IDirectXVideoDecoderVtbl::Execute, &Decoder::Execute>(); }

  HRESULT Execute(const DXVA2_DecodeExecuteParams* params) {
    if (params->NumCompBuffers != 0 || !params->pExtensionData) {
      return Reject("video for the auxiliary decoder");
    }
    const DXVA2_DecodeExtensionData& call = *params->pExtensionData;
    const Input input = InputAt(call.pPrivateInputData, call.PrivateInputDataSize);
    const Output output = OutputAt(call.pPrivateOutputData, call.PrivateOutputDataSize);

    switch (call.Function) {
      case kCountAccelerators:
        return CountAccelerators(output);
      case kListAccelerators:
        return ListAccelerators(output);
      case kQueryAccelCaps:
        return QueryCaps(input, output);
      case kCreateAccelService:
        return CreateService(input, output);
      case kDestroyAccelService:
        return DestroyService(input, output);
      default:
        // Without a created service there is nothing to take the command, so it simply fails.
        return m_service ? m_service->Execute(call.Function, input, output) : E_FAIL;
    }
  }

 private:
  // Shared by the count and the list so that the two agree: with 2 other accelerators and the
  // service listed it is 3, and the list must then be 48 bytes.
  static int32_t AcceleratorCount() { return Settings().other_accelerators + Settings().lists_accel_service; }

  static bool NamesService(Input input) {
    // The size is compared first, so a GUID is loaded only from an input that holds exactly one.
    return input.size() == sizeof(GUID) && Load<GUID>(input, 0) == qiv::GUID_GLYM_ACCEL_SERVICE;
  }

  static HRESULT CountAccelerators(Output output) {
    if (output.size() != sizeof(int32_t)) return Reject("a malformed count of accelerators");
    Store(output, 0, AcceleratorCount());
    // The count is already stored by now, so the output is filled even when Receive returns a
    // failure.
    return Receive({DriverRequest::CountAccelerators, {}, kCountAccelerators}).result;
  }

  static HRESULT ListAccelerators(Output output) {
    if (output.size() != AcceleratorCount() * sizeof(GUID)) {
      return Reject("a list of accelerators of the wrong size");
    }
    // Fills every entry with the other GUID and then overwrites the last one if the service is
    // listed. In a list of three, the service's GUID lies at byte 32, so a caller that looks only
    // at the first entry misses it.
    for (size_t at = 0; at < output.size(); at += sizeof(GUID)) Store(output, at, kOtherGuid);
    if (Settings().lists_accel_service) Store(output.last(sizeof(GUID)), 0, qiv::GUID_GLYM_ACCEL_SERVICE);
    return Receive({DriverRequest::ListAccelerators, {}, kListAccelerators}).result;
  }

  static HRESULT QueryCaps(Input input, Output output) {
    if (!NamesService(input) || output.size() != kCapsSize) {
      return Reject("a malformed query of an accelerator");
    }
    std::ranges::fill(output, uint8_t{0});
    Store(output, kKeyExchangeTypesAt, Settings().key_exchange_types);
    return Receive({DriverRequest::QueryAccelCaps, CopyOf(input), kQueryAccelCaps}).result;
  }

  // The parameter comes in the output buffer, and is recorded as the input.
  HRESULT CreateService(Input input, Output parameter) {
    if (!NamesService(input) || parameter.size() != kServiceParameterSize) {
      return Reject("a malformed service");
    }
    // The service starts only if this succeeds; after a failure, m_service is as it was before the
    // call.
    const HRESULT hr =
        Receive({DriverRequest::CreateAccelService, CopyOf(parameter), kCreateAccelService}).result;
    // Creating again replaces a running service with a fresh one, and whatever state the old one
    // held is gone.
    if (SUCCEEDED(hr)) m_service.emplace();
    return hr;
  }

  HRESULT DestroyService(Input input, Output output) {
    if (!NamesService(input) || !output.empty()) return Reject("a malformed end of a service");
    // Ends the service before the result is known, so a failure returned below does not bring it
    // back. Destroying when none exists is accepted too.
    m_service.reset();
    return Receive({DriverRequest::DestroyAccelService, CopyOf(input), kDestroyAccelService}).result;
  }

  // Empty until CreateService succeeds, and again after DestroyService.
  std::optional<ProtectedPath> m_service;
};

// Keeps no state of its own: the settings are read afresh at each call, so a change to them shows
// in the next answer.
class DecoderService : public Com<IDirectXVideoDecoderService> {
 public:
  DecoderService() {
    using Slots = IDirectXVideoDecoderServiceVtbl;
    Serve<&Slots::GetDecoderDeviceGuids, &DecoderService::GetDecoderDeviceGuids>();
    Serve<&Slots::GetDecoderRenderTargets, &DecoderService::GetDecoderRenderTargets>();
    Serve<&Slots::GetDecoderConfigurations, &DecoderService::GetDecoderConfigurations>();
    Serve<&Slots::CreateSurface, &DecoderService::CreateSurface>();
    Serve<&Slots::CreateVideoDecoder, &DecoderService::CreateVideoDecoder>();
  }

  HRESULT GetDecoderDeviceGuids(UINT* count, GUID** guids) {
    // The other decoder is listed first and even when the auxiliary one is not, so a caller has to
    // search the list for the GUID it wants.
    std::vector<GUID> decoders = {kOtherGuid};
    if (Settings().lists_aux_decoder) decoders.push_back(qiv::GUID_GLYM_AUX_DECODER);
    return HandOut(decoders, count, guids);
  }

  HRESULT GetDecoderRenderTargets(const GUID& decoder, UINT* count, D3DFORMAT** formats) {
    if (decoder != qiv::GUID_GLYM_AUX_DECODER) return Reject("an unknown decoder");
    // The setting is a number of entries: 3 gives the same format three times, and 0 gives an
    // empty list.
    return HandOut(std::vector(Settings().aux_render_targets, kSurfaceFormat), count, formats);
  }

  HRESULT GetDecoderConfigurations(const GUID& decoder, const DXVA2_VideoDesc* video, void* reserved,
                                   UINT* count, DXVA2_ConfigPictureDecode** configurations) {
    if (decoder != qiv::GUID_GLYM_AUX_DECODER || !video || reserved) return Reject("an unknown decoder");
    // As many zeroed configurations as the setting says.
    return HandOut(std::vector<DXVA2_ConfigPictureDecode>(Settings().aux_configurations), count,
                   configurations);
  }

  HRESULT CreateSurface(UINT width, UINT height, UINT back_buffers, D3DFORMAT format, D3DPOOL pool,
                        DWORD usage, DWORD type, IDirect3DSurface9** surface, HANDLE* shared) {
    // Only a single surface of 16 by 16 in the one offered format, in the default pool and without
    // a shared handle, is accepted.
    if (width != kSurfaceSide || height != kSurfaceSide || back_buffers != 0 || format != kSurfaceFormat ||
        pool != D3DPOOL_DEFAULT || usage != 0 || type != DXVA2_VideoDecoderRenderTarget || shared) {
      return Reject("a surface that the auxiliary decoder cannot use");
    }
    *surface = (new Surface)->As();
    return S_OK;
  }

  HRESULT CreateVideoDecoder(const GUID& guid, const DXVA2_VideoDesc* video,
                             const DXVA2_ConfigPictureDecode* configuration, IDirect3DSurface9** targets,
                             UINT target_count, IDirectXVideoDecoder** decoder) {
    // The count is tested before targets[0] is read. The surface must also be one that
    // CreateSurface made, which ObjectOf establishes.
    if (guid != qiv::GUID_GLYM_AUX_DECODER || !video || !configuration || target_count != 1 ||
        !ObjectOf<Surface>(targets[0])) {
      return Reject("a decoder other than the auxiliary one with its one surface");
    }
    *decoder = (new Decoder)->As();
    return S_OK;
  }
};

}  // namespace

// Each call makes a new service object.
HRESULT CreateDecoderService(void** service) {
  *service = (new DecoderService)->As();
  return S_OK;
}

}  // namespace sim::driver
