/*
 * Implements the device's two interfaces as one object that makes the textures, views, protection
 * objects and video processor parts of the simulation. The constructor wires the methods below
 * into interface slots, and callers arrive through those. A creating method first sees to it that
 * the out pointer is null, then checks the arguments and the parent objects, and then builds the
 * object with Create. Whether protection is on offer depends on the adapter's vendor, fixed at
 * construction, and on the current machine, which is read again in the calls that need it.
 */
#include "sim/d3d11/device.h"

#include <d3d9.h>
#include <dxva2api.h>

#include "sim/d3d11/protection.h"
#include "sim/d3d11/texture.h"
#include "sim/d3d11/video_processor.h"

namespace sim::d3d11 {
namespace {

// A null pointer and a zeroed GUID count alike, and the null test has to come first because the
// second half dereferences.
bool IsUnspecified(const GUID* guid) {
  return !guid || *guid == GUID{};
}

// The texture behind a view for the video processor; null, after a violation, when it cannot have one.
Texture* ProcessorTexture(const Device& device, ID3D11Resource* resource,
                          ID3D11VideoProcessorEnumerator* enumerator) {
  // The enumerator only has to belong to this device; nothing is read from it, since the formats
  // are judged by the static Accepts below.
  if (!ChildOf<ProcessorEnumerator>(device, enumerator, "the enumerator of a view")) return nullptr;
  auto* texture = ChildOf<Texture>(device, resource, "the texture of a view");
  if (!texture) return nullptr;
  // A staging texture fails here whatever its format. B8G8R8X8 passes only while the current
  // machine says that its processor has that format, so the same texture can get a view at one
  // time and not at another.
  if (texture->desc().Usage == D3D11_USAGE_DEFAULT && ProcessorEnumerator::Accepts(texture->desc().Format)) {
    return texture;
  }
  // The result is a pointer, so no error code can travel with it; both callers turn null into
  // E_INVALIDARG.
  ReportViolation("a texture's usage or format does not suit the video processor");
  return nullptr;
}

}  // namespace

// Of the adapter only the vendor comparison is kept. The handle is made once per device, so that
// the channels of one device share it.
Device::Device(const Adapter& adapter)
    : m_isMakers(adapter.vendor_id == qiv::kMakerVendorId), m_handle(driver::NewHandle()) {
  Answer<ID3D11Device>(IID_ID3D11Device);
  Serve<&ID3D11DeviceVtbl::CreateTexture2D, &Device::CreateTexture2D>();
  Serve<&ID3D11DeviceVtbl::CreateRenderTargetView, &Device::CreateRenderTargetView>();

  using Video = ID3D11VideoDeviceVtbl;
  // The video interface is answered by the same object, so both interfaces work on the same
  // m_isMakers and m_handle.
  Answer<ID3D11VideoDevice>(IID_ID3D11VideoDevice);
  Serve<&Video::GetContentProtectionCaps, &Device::GetContentProtectionCaps>();
  Serve<&Video::CreateAuthenticatedChannel, &Device::CreateAuthenticatedChannel>();
  Serve<&Video::CreateCryptoSession, &Device::CreateCryptoSession>();
  Serve<&Video::CreateVideoProcessorEnumerator, &Device::CreateEnumerator>();
  Serve<&Video::CreateVideoProcessor, &Device::CreateVideoProcessor>();
  Serve<&Video::CreateVideoProcessorInputView, &Device::CreateInputView>();
  Serve<&Video::CreateVideoProcessorOutputView, &Device::CreateOutputView>();
}

HRESULT Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                                ID3D11Texture2D** texture) {
  // The description is dereferenced here and so must not be null, whereas data may be.
  // Texture::New clears *texture before it checks anything.
  return Texture::New(*this, *desc, data, texture);
}

HRESULT Device::CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                       ID3D11RenderTargetView** view) {
  *view = nullptr;
  auto* texture = ChildOf<Texture>(*this, resource, "the texture of a render-target view");
  if (!texture) return E_INVALIDARG;
  // A null description stands for the whole resource. One that is given is refused without being
  // looked at, even if it would describe the same thing.
  if (desc || !texture->is_render_target()) {
    return Refuse("a render-target view is not of a whole render target", E_INVALIDARG);
  }
  return Create<RenderTargetView>(view, *texture);
}

// Holds only if the adapter is the maker's, the crypto type is the DX11 one and the profile is
// MPEG-2 VLD. The null tests stand before the dereferences, so a missing GUID simply yields false.
bool Device::Protects(const GUID* crypto_type, const GUID* profile) const {
  return m_isMakers && crypto_type && *crypto_type == qiv::kCryptoTypeDX11 && profile &&
         *profile == DXVA2_ModeMPEG2_VLD;
}

// Only the maker's crypto type has any caps; a question that names none is answered, but with nothing.
HRESULT Device::GetContentProtectionCaps(const GUID* crypto_type, const GUID* profile,
                                         D3D11_VIDEO_CONTENT_PROTECTION_CAPS* caps) {
  *caps = {};
  // This has to precede Protects, which is false for null GUIDs. If just one of the two is
  // unspecified, the call goes on to fail with E_INVALIDARG, the caps being zeroed already.
  if (IsUnspecified(crypto_type) && IsUnspecified(profile)) return S_OK;
  if (!Protects(crypto_type, profile)) return E_INVALIDARG;

  // One copy of the machine serves both fields, so they describe the same state.
  const Machine machine = CurrentMachine();
  caps->Caps = machine.d3d11_protection_caps;
  // The count matches CreateCryptoSession, which takes a single key exchange GUID, the same one as
  // the crypto type.
  caps->KeyExchangeTypeCount = 1;
  caps->BlockAlignmentSize = machine.block_alignment;
  return S_OK;
}

HRESULT Device::CreateAuthenticatedChannel(D3D11_AUTHENTICATED_CHANNEL_TYPE type,
                                           ID3D11AuthenticatedChannel** channel) {
  *channel = nullptr;
  // The capability bit is read at the time of the call, so a change of the machine affects later
  // channels but not those already made.
  if (type != D3D11_AUTHENTICATED_CHANNEL_DRIVER_HARDWARE ||
      !(CurrentMachine().d3d11_protection_caps & kHardwareProtection)) {
    return Refuse("the driver has no channel of that type", E_INVALIDARG);
  }
  return Create<Channel>(channel, *this, m_handle);
}

HRESULT Device::CreateCryptoSession(const GUID* crypto_type, const GUID* profile, const GUID* key_exchange,
                                    ID3D11CryptoSession** session) {
  *session = nullptr;
  // The leniency of GetContentProtectionCaps does not extend to here: unspecified GUIDs make
  // Protects false, and a null key exchange is refused before it would be dereferenced.
  if (!Protects(crypto_type, profile) || !key_exchange || *key_exchange != qiv::kCryptoTypeDX11) {
    return Refuse("the driver has no crypto session of that type", E_INVALIDARG);
  }
  return Create<CryptoSession>(session, *this);
}

HRESULT Device::CreateEnumerator(const D3D11_VIDEO_PROCESSOR_CONTENT_DESC* content,
                                 ID3D11VideoProcessorEnumerator** enumerator) {
  *enumerator = nullptr;
  // Input and output sizes are checked and then dropped. The enumerator receives only the device,
  // so nothing later compares a surface with this content.
  if (content->InputFrameFormat != D3D11_VIDEO_FRAME_FORMAT_PROGRESSIVE ||
      !Image::IsValidSize(content->InputWidth, content->InputHeight) ||
      !Image::IsValidSize(content->OutputWidth, content->OutputHeight)) {
    return Refuse("the content for a video processor is interlaced, empty or too large", E_INVALIDARG);
  }
  return Create<ProcessorEnumerator>(enumerator, *this);
}

HRESULT Device::CreateVideoProcessor(ID3D11VideoProcessorEnumerator* enumerator, UINT rate_conversion,
                                     ID3D11VideoProcessor** processor) {
  *processor = nullptr;
  if (!ChildOf<ProcessorEnumerator>(*this, enumerator, "the enumerator of a processor")) return E_INVALIDARG;
  // With kRateConversions at 2, the indices 0 and 1 pass. The choice is checked but not handed on,
  // so processors made with either behave alike.
  if (rate_conversion >= ProcessorEnumerator::kRateConversions) {
    return Refuse("there is no such rate conversion", E_INVALIDARG);
  }
  return Create<VideoProcessor>(processor, *this);
}

HRESULT Device::CreateInputView(ID3D11Resource* resource, ID3D11VideoProcessorEnumerator* enumerator,
                                const D3D11_VIDEO_PROCESSOR_INPUT_VIEW_DESC* desc,
                                ID3D11VideoProcessorInputView** view) {
  *view = nullptr;
  Texture* texture = ProcessorTexture(*this, resource, enumerator);
  if (!texture) return E_INVALIDARG;
  // A FourCC of 0 leaves the view with its texture's own format. Only level 0 and slice 0 can
  // exist, because Texture::New insists on one of each.
  if (desc->FourCC != 0 || desc->ViewDimension != D3D11_VPIV_DIMENSION_TEXTURE2D ||
      desc->Texture2D.MipSlice != 0 || desc->Texture2D.ArraySlice != 0) {
    return Refuse("an input view does not describe its texture", E_INVALIDARG);
  }
  // No bind flags at all are fine for an input, and so is a render target, with or without other
  // flags. A texture bound only as a shader resource, for instance, is refused.
  if (texture->desc().BindFlags != 0 && !texture->is_render_target()) {
    return Refuse("a texture's bind flags allow no input view", E_INVALIDARG);
  }
  return Create<InputView>(view, *texture);
}

HRESULT Device::CreateOutputView(ID3D11Resource* resource, ID3D11VideoProcessorEnumerator* enumerator,
                                 const D3D11_VIDEO_PROCESSOR_OUTPUT_VIEW_DESC* desc,
                                 ID3D11VideoProcessorOutputView** view) {
  *view = nullptr;
  Texture* texture = ProcessorTexture(*this, resource, enumerator);
  if (!texture) return E_INVALIDARG;
  // Being written to asks for more than being read: a texture without bind flags can have an input
  // view but fails here for want of the render-target flag.
  if (desc->ViewDimension != D3D11_VPOV_DIMENSION_TEXTURE2D || desc->Texture2D.MipSlice != 0 ||
      !texture->is_render_target()) {
    return Refuse("an output view is not of a whole render target", E_INVALIDARG);
  }
  return Create<OutputView>(view, *texture);
}

}  // namespace sim::d3d11
