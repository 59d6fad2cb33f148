// The independent-button pad: DXVA2 composes its parts into one restricted surface, which is then shown like
// an image.

#include <algorithm>
#include <array>
#include <span>

#include "render/d3d9/qiv_glym_dx9.h"

namespace qiv {
namespace {

// The layers of one blit, from the bottom up.
class Samples {
 public:
  void Add(IDirect3DSurface9* surface, const RECT& from, const RECT& to) {
    DXVA2_VideoSample& sample = m_samples[m_count];
    sample.End = 1;  // so that its time includes frame 0
    if (m_count == 0) {
      sample.SampleFormat.SampleFormat = DXVA2_SampleProgressiveFrame;
    } else {
      sample.SampleFormat.SampleFormat = DXVA2_SampleSubStream;
    }
    sample.SrcSurface = surface;
    sample.SrcRect = from;
    sample.DstRect = to;
    sample.PlanarAlpha = DXVA2_Fixed32OpaqueAlpha();
    ++m_count;
  }

  const DXVA2_VideoSample* Data() const { return m_samples.data(); }
  UINT Count() const { return m_count; }

 private:
  std::array<DXVA2_VideoSample, kPadButtonCount + 2> m_samples{};  // with the background and the strip
  UINT m_count = 0;
};

DXVA2_AYUVSample16 ToYCbCr(COLORREF color) {
  const double red = GetRValue(color) / 255.0;
  const double green = GetGValue(color) / 255.0;
  const double blue = GetBValue(color) / 255.0;
  const double y = 0.2989 * red + 0.5866 * green + 0.1145 * blue;
  const double cb = 0.5 * blue - 0.1687 * red - 0.3313 * green;
  const double cr = 0.5 * red - 0.4184 * green - 0.0816 * blue;

  // The studio ranges of eight-bit video, with eight more bits of fraction.
  const auto luma = [](double value) { return static_cast<USHORT>((16 + 219 * value) * 256); };
  const auto chroma = [](double value) { return static_cast<USHORT>((128 + 224 * value) * 256); };
  return {.Cr = chroma(cr), .Cb = chroma(cb), .Y = luma(y), .Alpha = 0xFFFF};
}

D3DCOLOR ToArgb(COLORREF color) {
  return D3DCOLOR_ARGB(color >> 24, GetRValue(color), GetGValue(color), GetBValue(color));
}

// The service's first processor, if it can draw into our format.
HRESULT ChooseProcessor(const OperationLog& log, IDirectXVideoProcessorService* service,
                        const DXVA2_VideoDesc& video, GUID& processor) {
  UINT count = 0;
  UniqueCoTask<GUID> processors;
  HRESULT hr = service->GetVideoProcessorDeviceGuids(&video, &count, Out(processors));
  if (SUCCEEDED(hr) && count == 0) hr = E_FAIL;
  if (FAILED(hr)) return log.Failed("GetVideoProcessorDeviceGuids", hr);
  processor = *processors;

  UniqueCoTask<D3DFORMAT> formats;
  hr = service->GetVideoProcessorRenderTargets(processor, &video, &count, Out(formats));
  if (FAILED(hr)) return log.Failed("GetVideoProcessorRenderTargets", hr);

  if (std::ranges::count(std::span(formats.get(), count), QivGLYMDX9::kFormat) == 0) {
    return log.Failed("The device does not support the render - target format", E_FAIL);
  }
  return S_OK;
}

}  // namespace

HRESULT QivGLYMDX9::ComposePad(const RECT* /*client*/, const QivImgButton& button,
                               const QivImgButton& strip) {
  constexpr OperationLog log = Log("DoVideoProcessorBltEx");
  if (!m_pDevice) return E_UNEXPECTED;

  m_pExTargetSurface.Reset();
  RECT client{};
  if (!ReadClientRect(log, client)) return E_FAIL;

  if (strip.width == 0) m_pExSurfaces[kPadStrip].Reset();
  m_padButton = button;
  m_padStrip = strip;
  const UINT substreams = kPadButtonCount + (m_pExSurfaces[kPadStrip] ? 1 : 0);
  if (const HRESULT hr = CreateDxvaProcessor(log, SizeOf(client), substreams); FAILED(hr)) return hr;
  if (const HRESULT hr = BltPad(log, client, button, strip); FAILED(hr)) return hr;

  if (const HRESULT hr = Display({.surface = m_pExTargetSurface.Get(), .image = &client}); FAILED(hr)) {
    log.Print("DisplayVideo failed!");
    return hr;
  }
  return m_pExSurfaces.HasAllButtons() ? S_OK : E_UNEXPECTED;
}

// The pad is composed anew from the parts that are left. If that cannot be shown, the button's place is
// filled in the composition that is shown now, and on both buffers. A composition that cannot be mended so
// stays the pad, and is made again from the parts before it is next shown.
HRESULT QivGLYMDX9::ErasePadButton(const RECT& place) {
  constexpr OperationLog log = Log("RefreshBackground");
  m_pExSurfaces.KeepOnly(g_IndependentBtnsShown);
  if (!m_pExSurfaces.HasAnyButton()) return FillBackground(nullptr, BackgroundColor());

  const RECT client = m_rcPad;
  HRESULT hr = BltPad(log, client, m_padButton, m_padStrip);
  if (SUCCEEDED(hr)) hr = Display({.surface = m_pExTargetSurface.Get(), .image = &client});
  if (SUCCEEDED(hr)) return hr;

  // The composition lies at the top left of the client area, so the place is the same in both.
  if (FAILED(FillColor(m_pExTargetSurface.Get(), &place, Opaque(BackgroundColor())))) m_bPadStale = true;
  return FillBackground(&place, BackgroundColor());
}

HRESULT QivGLYMDX9::CreateDxvaProcessor(const OperationLog& log, PixelSize size, UINT substreams) {
  m_pDxvaProcessor.Reset();
  HRESULT hr = DXVA2CreateVideoService(m_pDevice.Get(), IID_PPV_ARGS(&m_pDxvaService));
  if (FAILED(hr)) return log.Failed("DXVA2CreateVideoService", hr);

  DXVA2_VideoDesc video{};
  video.SampleWidth = size.width;
  video.SampleHeight = size.height;
  video.SampleFormat.SampleFormat = DXVA2_SampleProgressiveFrame;

  GUID processor{};
  hr = ChooseProcessor(log, m_pDxvaService.Get(), video, processor);
  if (FAILED(hr)) return hr;

  DXVA2_VideoProcessorCaps caps{};
  hr = m_pDxvaService->GetVideoProcessorCaps(processor, &video, kFormat, &caps);
  if (FAILED(hr)) return log.Failed("GetVideoProcessorCaps failed :", hr);

  return log.Check(
      "CreateVideoProcessor failed :",
      m_pDxvaService->CreateVideoProcessor(processor, &video, kFormat, substreams, &m_pDxvaProcessor));
}

HRESULT QivGLYMDX9::CreateDxvaSurface(const OperationLog& log, PixelSize size, DWORD usage,
                                      Surface& surface) {
  return log.Check("CreateSurface", m_pDxvaService->CreateSurface(
                                        size.width, size.height, /*back_buffers=*/0, kFormat, D3DPOOL_DEFAULT,
                                        usage, DXVA2_VideoProcessorRenderTarget, &surface, nullptr));
}

// Only a blit that has succeeded becomes the pad.
HRESULT QivGLYMDX9::BltPad(const OperationLog& log, const RECT& client, const QivImgButton& button,
                           const QivImgButton& strip) {
  Surface target;
  Surface background;
  HRESULT hr = CreateDxvaSurface(log, SizeOf(client), D3DUSAGE_RESTRICTED_CONTENT, target);
  if (SUCCEEDED(hr)) hr = CreateDxvaSurface(log, SizeOf(client), /*usage=*/0, background);
  if (FAILED(hr)) return hr;

  hr = m_pDevice->ColorFill(background.Get(), &client, ToArgb(BackgroundColor()));
  if (FAILED(hr)) return log.Failed("ColorFill failed :", hr);

  Samples samples;
  samples.Add(background.Get(), client, client);
  if (const Surface& part = m_pExSurfaces[kPadStrip]) samples.Add(part.Get(), Bounds(strip), Bounds(strip));
  for (int index = 0; index < kPadButtonCount; ++index) {
    if (const Surface& part = m_pExSurfaces[index]) {
      samples.Add(part.Get(), Bounds(button), ButtonPlace(index, button));
    }
  }

  DXVA2_VideoProcessBltParams parameters{};
  parameters.TargetRect = client;
  parameters.ConstrictionSize = {client.right, client.bottom};
  parameters.BackgroundColor = ToYCbCr(BackgroundColor());
  hr = m_pDxvaProcessor->VideoProcessBlt(target.Get(), &parameters, samples.Data(), samples.Count(), nullptr);
  if (FAILED(hr)) return log.Failed("VideoProcessBlt failed :", hr);

  m_pExTargetSurface = target;
  m_bPadStale = false;
  m_rcPad = client;
  return S_OK;
}

}  // namespace qiv
