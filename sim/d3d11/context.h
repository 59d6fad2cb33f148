// The immediate context of a device, with its video interfaces.
#pragma once

#include <d3d11_1.h>

#include "sim/display/device_child.h"

namespace sim::d3d11 {

class VideoProcessor;

class Context
    : public Com<ID3D11DeviceContext, ID3D11DeviceContext1, ID3D11VideoContext, ID3D11VideoContext1>,
      public DeviceChild {
 public:
  explicit Context(ComObject& device);

 private:
  void SetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth);
  void ClearRenderTarget(ID3D11RenderTargetView* view, const FLOAT* rgba);
  void ClearView(ID3D11View* view, const FLOAT* rgba, const D3D11_RECT* rects, UINT count);

  HRESULT NegotiateChannelKey(ID3D11AuthenticatedChannel* channel, UINT size, void* data);
  HRESULT QueryChannel(ID3D11AuthenticatedChannel* channel, UINT input_size, const void* input,
                       UINT output_size, void* output);
  HRESULT ConfigureChannel(ID3D11AuthenticatedChannel* channel, UINT input_size, const void* input,
                           D3D11_AUTHENTICATED_CONFIGURE_OUTPUT* output);
  HRESULT NegotiateSessionKey(ID3D11CryptoSession* session, UINT size, void* data);
  HRESULT GetDataForNewHardwareKey(ID3D11CryptoSession* session, UINT input_size, const void* input,
                                   UINT64* output);
  void DecryptionBlt(ID3D11CryptoSession* session, ID3D11Texture2D* source, ID3D11Texture2D* destination,
                     D3D11_ENCRYPTED_BLOCK_INFO* blocks, UINT key_size, const void* content_key, UINT iv_size,
                     void* iv);

  void SetTargetRect(ID3D11VideoProcessor* processor, BOOL enable, const RECT* rect);
  void SetBackgroundColor(ID3D11VideoProcessor* processor, BOOL is_ycbcr, const D3D11_VIDEO_COLOR* color);
  void SetStreamDestRect(ID3D11VideoProcessor* processor, UINT stream, BOOL enable, const RECT* rect);
  void SetStreamAlpha(ID3D11VideoProcessor* processor, UINT stream, BOOL enable, float alpha);
  HRESULT VideoProcessorBlt(ID3D11VideoProcessor* processor, ID3D11VideoProcessorOutputView* view, UINT frame,
                            UINT stream_count, const D3D11_VIDEO_PROCESSOR_STREAM* streams);
  VideoProcessor* ProcessorOf(ID3D11VideoProcessor* processor) const;
};

}  // namespace sim::d3d11
