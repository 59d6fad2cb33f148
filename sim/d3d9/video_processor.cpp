// DXVA2CreateVideoService, and the video processor that composes a frame with its substreams.

#include <d3d9.h>
#include <objbase.h>
// Defines the GUIDs of the next header, which no library has.
#include <initguid.h>

#include <dxva2api.h>

#include <vector>

#include "sim/base/imports.h"
#include "sim/d3d9/device.h"
#include "sim/d3d9/surface.h"
#include "sim/display/composition.h"
#include "sim/display/rectangles.h"
#include "sim/display/turn.h"
#include "sim/driver/aux_decoder.h"
#include "sim/driver/requests.h"

namespace sim::d3d9 {
namespace {

// Counted without the main frame, so one blit takes at most 16 samples.
constexpr UINT kMostSubstreams = 15;
// The number 1 in DXVA2's fixed-point format, which has 16 bits of fraction.
constexpr LONG kFixedOne = 0x10000;

// The studio range of BT.601, with eight more bits of fraction.
Pixel RgbOf(const DXVA2_AYUVSample16& color) {
  // Dividing by 256 removes the extra bits. A Y of 0x1000 becomes 16 and then 0, which is black;
  // 0xEB00 becomes 235 and then 1, which is white. For the two colour differences, 0x8000 becomes
  // 128 and then 0, which is grey.
  const float y = (color.Y / 256.0f - 16) / 219;
  const float cb = (color.Cb / 256.0f - 128) / 224;
  const float cr = (color.Cr / 256.0f - 128) / 224;
  // The background is opaque: the alpha of the sample is not used.
  return PixelOf(y + 1.402f * cr, y - 0.344136f * cb - 0.714136f * cr, y + 1.772f * cb, 1);
}

// Composes one progressive frame and up to a fixed number of substreams into a render target. The
// number is set when the processor is created.
class VideoProcessor : public Com<IDirectXVideoProcessor>, public DeviceChild {
 public:
  VideoProcessor(ComObject& device, UINT substreams) : DeviceChild(device), m_substreams(substreams) {
    Answer<IDirectXVideoProcessor>(IID_IDirectXVideoProcessor);
    Serve<&IDirectXVideoProcessorVtbl::VideoProcessBlt, &VideoProcessor::Blt>();
  }

 private:
  HRESULT Blt(IDirect3DSurface9* render_target, const DXVA2_VideoProcessBltParams* parameters,
              const DXVA2_VideoSample* samples, UINT count, HANDLE* /*reserved*/) {
    const Turn turn;
    const auto* target = VideoSurface::Of(device(), render_target, "the target of a blit");
    if (!target) return E_INVALIDARG;
    // Of the parameters, only this rectangle and the background colour are read.
    const RECT& area = parameters->TargetRect;
    if (!target->is_render_target() || IsEmpty(area) || !Contains(target->image().bounds(), area)) {
      return Refuse("the target rectangle of a blit is not within a render target", E_INVALIDARG);
    }
    // A processor made for 0 substreams takes exactly one sample, the frame. One made for 15 takes
    // 1 to 16.
    if (count == 0 || count > 1 + m_substreams) {
      return Refuse("a blit has no frame, or more substreams than the processor", E_INVALIDARG);
    }

    // All samples are checked before anything is drawn, so a bad one leaves the target as it was.
    std::vector<Layer> layers;
    for (const DXVA2_VideoSample& sample : std::span(samples, count)) {
      const auto layer =
          LayerOf(sample, layers.empty() ? DXVA2_SampleProgressiveFrame : DXVA2_SampleSubStream);
      // LayerOf has reported the reason, so there is no second report.
      if (!layer) return E_INVALIDARG;
      // The images are compared because different surface objects can share one.
      if (layer->image == &target->image()) {
        return Refuse("a blit reads the surface that it writes", E_INVALIDARG);
      }
      layers.push_back(*layer);
    }
    // The layers keep the order of the samples, with the frame first.
    Compose(target->image(), area, RgbOf(parameters->BackgroundColor), layers);
    return S_OK;
  }

  std::optional<Layer> LayerOf(const DXVA2_VideoSample& sample, DXVA2_SampleFormat role) const {
    const auto* surface = VideoSurface::Of(device(), sample.SrcSurface, "the surface of a sample");
    if (!surface) return std::nullopt;
    if (const char* flaw = FlawOf(sample, role, surface->image())) {
      ReportViolation(flaw);
      return std::nullopt;
    }
    // FlawOf has limited the value, so this lies between 0 and 1; 0x8000 gives 0.5.
    const float alpha = static_cast<float>(sample.PlanarAlpha.ll) / kFixedOne;
    return Layer{&surface->image(), sample.SrcRect, sample.DstRect, alpha};
  }

  static const char* FlawOf(const DXVA2_VideoSample& sample, DXVA2_SampleFormat role, const Image& image) {
    if (sample.SampleFormat.SampleFormat != role) return "the samples are not one frame and then substreams";
    // The source must lie wholly within its image. The destination may be empty or reach beyond
    // the target, and is refused only when it is inverted.
    if (IsEmpty(sample.SrcRect) || !Contains(image.bounds(), sample.SrcRect) || IsInverted(sample.DstRect)) {
      return "a sample reaches beyond its surface, or has an inverted rectangle";
    }
    // The comparison is made on the integers, before any rounding, and both ends are allowed.
    if (sample.PlanarAlpha.ll < 0 || sample.PlanarAlpha.ll > kFixedOne) {
      return "a sample's alpha is not within 0 to 1";
    }
    return nullptr;
  }

  UINT m_substreams;
};

// Answers what the processor can do, and makes processors and their render targets. It stands for
// one device, which becomes the device of all that it creates.
class ProcessorService : public Com<IDirectXVideoProcessorService>, public DeviceChild {
 public:
  explicit ProcessorService(ComObject& device) : DeviceChild(device) {
    using Slots = IDirectXVideoProcessorServiceVtbl;
    Answer<IDirectXVideoProcessorService>(IID_IDirectXVideoProcessorService);
    Serve<&Slots::GetVideoProcessorDeviceGuids, &ProcessorService::GetDeviceGuids>();
    Serve<&Slots::GetVideoProcessorRenderTargets, &ProcessorService::GetRenderTargets>();
    Serve<&Slots::GetVideoProcessorCaps, &ProcessorService::GetCaps>();
    Serve<&Slots::CreateVideoProcessor, &ProcessorService::CreateProcessor>();
    Serve<&Slots::CreateSurface, &ProcessorService::CreateSurface>();
  }

 private:
  // Each query and CreateProcessor start with this test, so they agree on which videos are
  // supported. The description is tested for null before it is read.
  static bool Offers(const GUID& processor, const DXVA2_VideoDesc* video) {
    return processor == DXVA2_VideoProcProgressiveDevice && video &&
           Image::IsValidSize(video->SampleWidth, video->SampleHeight) &&
           video->SampleFormat.SampleFormat == DXVA2_SampleProgressiveFrame;
  }

  // Whether the one known format can be rendered to is a setting of the machine, and is read at
  // each call.
  static bool RendersTo(D3DFORMAT format) {
    return format == kFormat && CurrentMachine().processor_has_format;
  }

  static HRESULT RefuseProcessor() { return Refuse("the driver has no such video processor", E_INVALIDARG); }

  HRESULT GetDeviceGuids(const DXVA2_VideoDesc* video, UINT* count, GUID** guids) {
    // The caller names no processor here, so the only one is filled in and the video alone
    // decides.
    if (!Offers(DXVA2_VideoProcProgressiveDevice, video)) return RefuseProcessor();
    return driver::HandOut(std::vector{DXVA2_VideoProcProgressiveDevice}, count, guids);
  }

  HRESULT GetRenderTargets(const GUID& processor, const DXVA2_VideoDesc* video, UINT* count,
                           D3DFORMAT** formats) {
    if (!Offers(processor, video)) return RefuseProcessor();
    // This format is in every list, though RendersTo is false for it, so GetCaps and
    // CreateProcessor refuse it. A machine without the RGB format thus gives a list that is not
    // empty but lacks kFormat, and callers must search it.
    std::vector<D3DFORMAT> targets = {D3DFMT_YUY2};
    if (RendersTo(kFormat)) targets.push_back(kFormat);
    return driver::HandOut(targets, count, formats);
  }

  HRESULT GetCaps(const GUID& processor, const DXVA2_VideoDesc* video, D3DFORMAT format,
                  DXVA2_VideoProcessorCaps* caps) {
    if (!Offers(processor, video) || !RendersTo(format)) return RefuseProcessor();
    *caps = {};
    caps->DeviceCaps = DXVA2_VPDev_HardwareDevice;
    caps->InputPool = D3DPOOL_DEFAULT;
    // These match what a blit honours: separate source and destination rectangles, substreams, and
    // one alpha for each sample.
    caps->VideoProcessorOperations = DXVA2_VideoProcess_StretchX | DXVA2_VideoProcess_StretchY |
                                     DXVA2_VideoProcess_SubRects | DXVA2_VideoProcess_SubStreams |
                                     DXVA2_VideoProcess_PlanarAlpha;
    return S_OK;
  }

  HRESULT CreateProcessor(const GUID& guid, const DXVA2_VideoDesc* video, D3DFORMAT format, UINT substreams,
                          IDirectXVideoProcessor** processor) {
    *processor = nullptr;
    // A video and format that pass GetCaps pass here too, as long as there are no more than 15
    // substreams.
    if (!Offers(guid, video) || !RendersTo(format) || substreams > kMostSubstreams) return RefuseProcessor();
    // The parent is the device, not this service, so the processor accepts the device's surfaces.
    return Create<VideoProcessor>(processor, device(), substreams);
  }

  HRESULT CreateSurface(UINT width, UINT height, UINT back_buffers, D3DFORMAT format, D3DPOOL pool,
                        DWORD usage, DWORD type, IDirect3DSurface9** surface, HANDLE* shared) {
    *surface = nullptr;
    // DXVA2 counts back buffers beyond the first surface, so 0 asks for exactly one, and `surface`
    // needs room for one pointer only.
    if (back_buffers != 0 || pool != D3DPOOL_DEFAULT || type != DXVA2_VideoProcessorRenderTarget || shared) {
      return Refuse("a surface is not a single render target of the video processor", E_INVALIDARG);
    }
    // The kind makes the surface fit to be the target of a blit, and also keeps it from being
    // locked. Its size, format and usage are judged by VideoSurface::New.
    return VideoSurface::New(device(), {width, height, format, usage, VideoSurface::Kind::RenderTarget},
                             surface);
  }
};

HRESULT CreateVideoService(IDirect3DDevice9* device, const IID& iid, void** service) {
  const Inside inside;
  *service = nullptr;
  if (const auto fault = InjectedFault("DXVA2CreateVideoService", E_FAIL)) {
    return static_cast<HRESULT>(*fault);
  }
  Device* own = ObjectOf<Device>(device);
  // The device is needed for both services, although the decoder service is then created without
  // it.
  if (!own) return Refuse("a video service has no device", E_INVALIDARG);

  if (iid == IID_IDirectXVideoDecoderService) return driver::CreateDecoderService(service);
  if (iid != IID_IDirectXVideoProcessorService) return E_NOINTERFACE;
  // Create wants a pointer of the interface's type. The cast is valid for this identifier only, so
  // the test above must come first.
  return Create<ProcessorService>(reinterpret_cast<IDirectXVideoProcessorService**>(service), *own);
}

// Built during static initialisation; it is the only use of CreateVideoService.
const Redirect kCreateVideoService("DXVA2CreateVideoService", CreateVideoService);

}  // namespace
}  // namespace sim::d3d9
