// The Direct3D 11 device, which creates everything else.
#pragma once

#include <d3d11.h>

#include "sim/base/com_object.h"
#include "sim/display/machine.h"

namespace sim::d3d11 {

// The interface methods are private because callers reach them through the slots that the
// constructor fills. A method added here stays out of their reach until the constructor serves it
// too.
class Device : public Com<ID3D11Device, ID3D11VideoDevice> {
 public:
  // The adapter is read during construction only and need not outlive the call.
  explicit Device(const Adapter& adapter);

 private:
  HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* data,
                          ID3D11Texture2D** texture);
  HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                 ID3D11RenderTargetView** view);

  HRESULT GetContentProtectionCaps(const GUID* crypto_type, const GUID* profile,
                                   D3D11_VIDEO_CONTENT_PROTECTION_CAPS* caps);
  HRESULT CreateAuthenticatedChannel(D3D11_AUTHENTICATED_CHANNEL_TYPE type,
                                     ID3D11AuthenticatedChannel** channel);
  HRESULT CreateCryptoSession(const GUID* crypto_type, const GUID* profile, const GUID* key_exchange,
                              ID3D11CryptoSession** session);
  // The one test shared by the caps query and the creation of sessions, so that the two cannot
  // disagree about what is supported. It is not an interface method.
  bool Protects(const GUID* crypto_type, const GUID* profile) const;

  HRESULT CreateEnumerator(const D3D11_VIDEO_PROCESSOR_CONTENT_DESC* content,
                           ID3D11VideoProcessorEnumerator** enumerator);
  HRESULT CreateVideoProcessor(ID3D11VideoProcessorEnumerator* enumerator, UINT rate_conversion,
                               ID3D11VideoProcessor** processor);
  HRESULT CreateInputView(ID3D11Resource* resource, ID3D11VideoProcessorEnumerator* enumerator,
                          const D3D11_VIDEO_PROCESSOR_INPUT_VIEW_DESC* desc,
                          ID3D11VideoProcessorInputView** view);
  HRESULT CreateOutputView(ID3D11Resource* resource, ID3D11VideoProcessorEnumerator* enumerator,
                           const D3D11_VIDEO_PROCESSOR_OUTPUT_VIEW_DESC* desc,
                           ID3D11VideoProcessorOutputView** view);

  // Whether the adapter's vendor is the maker; without it Protects is false for any GUIDs.
  bool m_isMakers;
  // Identifies this device to the channels made from it, which receive it at construction.
  HANDLE m_handle;
};

}  // namespace sim::d3d11
