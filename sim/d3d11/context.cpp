#include "sim/d3d11/context.h"

#include "sim/d3d11/protection.h"
#include "sim/d3d11/texture.h"
#include "sim/d3d11/video_processor.h"
#include "sim/display/decryption.h"
#include "sim/display/machine.h"
#include "sim/display/turn.h"

namespace sim::d3d11 {
namespace {

constexpr UINT kIvSize = 16;

// Why one texture cannot be decrypted into the other; null when it can.
const char* FlawOfDecryption(const Texture& source, const Texture& destination) {
  const D3D11_TEXTURE2D_DESC& from = source.desc();
  const D3D11_TEXTURE2D_DESC& to = destination.desc();
  if (from.Usage != D3D11_USAGE_STAGING || source.is_mapped()) {
    return "the source of a decryption is not an unmapped staging texture";
  }
  if (!destination.is_render_target()) return "the destination of a decryption is not a render target";
  if (from.Width != to.Width || from.Height != to.Height || from.Format != to.Format) {
    return "the textures of a decryption differ in size or format";
  }

  const Machine machine = CurrentMachine();
  if (!(machine.d3d11_protection_caps & kDecryptionBlt)) return "the driver has no decryption blit";
  if (!IsAligned(source.initial_data(), machine.block_alignment) ||
      !IsMultiple(source.image().Memory().size(), machine.block_alignment)) {
    return "the encrypted data does not keep the block alignment";
  }
  return nullptr;
}

}  // namespace

Context::Context(ComObject& device) : DeviceChild(device) {
  Answer<ID3D11DeviceContext>(IID_ID3D11DeviceContext);
  Serve<&ID3D11DeviceContextVtbl::OMSetRenderTargets, &Context::SetRenderTargets>();
  Serve<&ID3D11DeviceContextVtbl::ClearRenderTargetView, &Context::ClearRenderTarget>();
  Answer<ID3D11DeviceContext1>(IID_ID3D11DeviceContext1);
  Serve<&ID3D11DeviceContext1Vtbl::ClearView, &Context::ClearView>();

  using Video = ID3D11VideoContextVtbl;
  Answer<ID3D11VideoContext>(IID_ID3D11VideoContext);
  Serve<&Video::NegotiateAuthenticatedChannelKeyExchange, &Context::NegotiateChannelKey>();
  Serve<&Video::QueryAuthenticatedChannel, &Context::QueryChannel>();
  Serve<&Video::ConfigureAuthenticatedChannel, &Context::ConfigureChannel>();
  Serve<&Video::NegotiateCryptoSessionKeyExchange, &Context::NegotiateSessionKey>();
  Serve<&Video::DecryptionBlt, &Context::DecryptionBlt>();
  Serve<&Video::VideoProcessorSetOutputTargetRect, &Context::SetTargetRect>();
  Serve<&Video::VideoProcessorSetOutputBackgroundColor, &Context::SetBackgroundColor>();
  Serve<&Video::VideoProcessorSetStreamDestRect, &Context::SetStreamDestRect>();
  Serve<&Video::VideoProcessorSetStreamAlpha, &Context::SetStreamAlpha>();
  Serve<&Video::VideoProcessorBlt, &Context::VideoProcessorBlt>();

  Answer<ID3D11VideoContext1>(IID_ID3D11VideoContext1);
  Serve<&ID3D11VideoContext1Vtbl::GetDataForNewHardwareKey, &Context::GetDataForNewHardwareKey>();
}

// No primitives are ever drawn, so the views need only be sound.
void Context::SetRenderTargets(UINT count, ID3D11RenderTargetView* const* views,
                               ID3D11DepthStencilView* depth) {
  if (depth) ReportViolation("the driver has no depth buffers");
  for (ID3D11RenderTargetView* view : std::span(views, count)) {
    if (view) ChildOf<RenderTargetView>(device(), view, "a render target");
  }
}

void Context::ClearRenderTarget(ID3D11RenderTargetView* view, const FLOAT* rgba) {
  const Turn turn;
  const auto* target = ChildOf<RenderTargetView>(device(), view, "the view to clear");
  if (target) Fill(target->image(), target->image().bounds(), PixelOf(rgba[0], rgba[1], rgba[2], rgba[3]));
}

// Of the views that the driver has, only a render target's can be cleared.
void Context::ClearView(ID3D11View* view, const FLOAT* rgba, const D3D11_RECT* rects, UINT count) {
  const Turn turn;
  const auto* target = ChildOf<RenderTargetView>(device(), reinterpret_cast<ID3D11RenderTargetView*>(view),
                                                 "the view to clear");
  if (!target) return;
  const Pixel color = PixelOf(rgba[0], rgba[1], rgba[2], rgba[3]);
  const RECT bounds = target->image().bounds();
  if (count == 0) Fill(target->image(), bounds, color);
  for (const D3D11_RECT& rect : std::span(rects, count)) {
    RECT area{};
    if (IntersectRect(&area, &rect, &bounds)) Fill(target->image(), area, color);
  }
}

HRESULT Context::NegotiateChannelKey(ID3D11AuthenticatedChannel* channel, UINT size, void* data) {
  const Turn turn;
  auto* own = ChildOf<Channel>(device(), channel, "the channel");
  return own ? own->core().NegotiateKeyExchange(size, data) : E_INVALIDARG;
}

HRESULT Context::QueryChannel(ID3D11AuthenticatedChannel* channel, UINT input_size, const void* input,
                              UINT output_size, void* output) {
  const Turn turn;
  auto* own = ChildOf<Channel>(device(), channel, "the channel");
  return own ? own->core().Query(input_size, input, output_size, output) : E_INVALIDARG;
}

HRESULT Context::ConfigureChannel(ID3D11AuthenticatedChannel* channel, UINT input_size, const void* input,
                                  D3D11_AUTHENTICATED_CONFIGURE_OUTPUT* output) {
  const Turn turn;
  auto* own = ChildOf<Channel>(device(), channel, "the channel");
  return own ? own->core().Configure(input_size, input, output) : E_INVALIDARG;
}

HRESULT Context::NegotiateSessionKey(ID3D11CryptoSession* session, UINT size, void* data) {
  const Turn turn;
  auto* own = ChildOf<CryptoSession>(device(), session, "the crypto session");
  return own ? own->core().NegotiateKeyExchange(size, data) : E_INVALIDARG;
}

HRESULT Context::GetDataForNewHardwareKey(ID3D11CryptoSession* session, UINT input_size, const void* input,
                                          UINT64* output) {
  if (!ChildOf<CryptoSession>(device(), session, "the crypto session")) return E_INVALIDARG;
  if (input_size == 0 || !input || !output) return Refuse("a hardware key without its data", E_INVALIDARG);
  *output = 0;
  return S_OK;
}

void Context::DecryptionBlt(ID3D11CryptoSession* session, ID3D11Texture2D* source,
                            ID3D11Texture2D* destination, D3D11_ENCRYPTED_BLOCK_INFO* blocks, UINT key_size,
                            const void* content_key, UINT iv_size, void* iv) {
  const Turn turn;
  auto* own = ChildOf<CryptoSession>(device(), session, "the crypto session");
  const auto* from = ChildOf<Texture>(device(), source, "the source of a decryption");
  const auto* to = ChildOf<Texture>(device(), destination, "the destination of a decryption");
  if (!own || !from || !to) return;

  if (const char* flaw = FlawOfDecryption(*from, *to)) return ReportViolation(flaw);
  if (!blocks) return ReportViolation("without block info, a texture's padding is taken for cipher text");
  if (key_size != 0 || content_key || iv_size != kIvSize) {
    return ReportViolation("a decryption has a content key, or an IV of the wrong size");
  }
  DecryptInto(to->image(), own->core(), from->image().Memory(), BlockInfoOf(blocks), iv);
}

VideoProcessor* Context::ProcessorOf(ID3D11VideoProcessor* processor) const {
  return ChildOf<VideoProcessor>(device(), processor, "the video processor");
}

void Context::SetTargetRect(ID3D11VideoProcessor* processor, BOOL enable, const RECT* rect) {
  if (VideoProcessor* own = ProcessorOf(processor)) own->SetTarget(enable, rect);
}

void Context::SetBackgroundColor(ID3D11VideoProcessor* processor, BOOL is_ycbcr,
                                 const D3D11_VIDEO_COLOR* color) {
  if (VideoProcessor* own = ProcessorOf(processor)) own->SetBackground(is_ycbcr, *color);
}

void Context::SetStreamDestRect(ID3D11VideoProcessor* processor, UINT stream, BOOL enable, const RECT* rect) {
  if (VideoProcessor* own = ProcessorOf(processor)) own->SetDestination(stream, enable, rect);
}

void Context::SetStreamAlpha(ID3D11VideoProcessor* processor, UINT stream, BOOL enable, float alpha) {
  if (VideoProcessor* own = ProcessorOf(processor)) own->SetAlpha(stream, enable, alpha);
}

HRESULT Context::VideoProcessorBlt(ID3D11VideoProcessor* processor, ID3D11VideoProcessorOutputView* view,
                                   UINT /*frame*/, UINT stream_count,
                                   const D3D11_VIDEO_PROCESSOR_STREAM* streams) {
  const Turn turn;
  const VideoProcessor* own = ProcessorOf(processor);
  const auto* output = ChildOf<OutputView>(device(), view, "the output view of a blit");
  return own && output ? own->Blt(output->image(), {streams, stream_count}) : E_INVALIDARG;
}

}  // namespace sim::d3d11
