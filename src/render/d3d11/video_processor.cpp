#include "render/d3d11/video_processor.h"

namespace qiv {

std::array<float, 4> ColorFractions(COLORREF color) {
  const auto fraction = [color](int byte) { return static_cast<float>(color >> 8 * byte & 0xFF) / 255.0f; };
  return {fraction(0), fraction(1), fraction(2), fraction(3)};
}

HRESULT VideoProcessor::Create(const OperationLog& log, ID3D11VideoDevice* device,
                               ID3D11VideoContext* context, PixelSize size) {
  m_device = device;
  m_context = context;

  D3D11_VIDEO_PROCESSOR_CONTENT_DESC content{};
  content.InputFrameFormat = D3D11_VIDEO_FRAME_FORMAT_PROGRESSIVE;
  content.InputWidth = content.OutputWidth = size.width;
  content.InputHeight = content.OutputHeight = size.height;
  content.Usage = D3D11_VIDEO_USAGE_PLAYBACK_NORMAL;
  HRESULT hr = device->CreateVideoProcessorEnumerator(&content, &m_pVPEnum);
  if (FAILED(hr)) return log.Failed("CreateVideoProcessorEnumerator", hr);

  hr = CheckImageFormat();
  if (FAILED(hr)) return log.Failed("CheckVideoProcessorFormat1", hr);

  D3D11_VIDEO_PROCESSOR_CAPS caps{};
  hr = m_pVPEnum->GetVideoProcessorCaps(&caps);
  if (FAILED(hr)) return log.Failed("GetVideoProcessorCaps", hr);

  const UINT rate_conversion = ChooseRateConversion(log, caps.RateConversionCapsCount);
  return log.Check("CreateVideoProcessor",
                   device->CreateVideoProcessor(m_pVPEnum.Get(), rate_conversion, &m_pVideoProcessor));
}

HRESULT VideoProcessor::CheckImageFormat() const {
  UINT support = 0;
  if (const HRESULT hr = m_pVPEnum->CheckVideoProcessorFormat(kImageFormat, &support); FAILED(hr)) return hr;
  return support & D3D11_VIDEO_PROCESSOR_FORMAT_SUPPORT_INPUT ? S_OK : DXGI_ERROR_UNSUPPORTED;
}

// The first that can deinterlace by bobbing, which needs no frames but the current one; or else the first of
// all.
UINT VideoProcessor::ChooseRateConversion(const OperationLog& log, UINT count) const {
  for (UINT index = 0; index < count; ++index) {
    D3D11_VIDEO_PROCESSOR_RATE_CONVERSION_CAPS caps{};
    const HRESULT hr = log.Check("GetVideoProcessorRateConversionCaps",
                                 m_pVPEnum->GetVideoProcessorRateConversionCaps(index, &caps));
    if (SUCCEEDED(hr) && (caps.ProcessorCaps & D3D11_VIDEO_PROCESSOR_PROCESSOR_CAPS_DEINTERLACE_BOB)) {
      return index;
    }
  }
  return 0;
}

HRESULT VideoProcessor::CreateInputView(ID3D11Texture2D* texture, InputView& view) const {
  if (!texture) return E_UNEXPECTED;

  D3D11_VIDEO_PROCESSOR_INPUT_VIEW_DESC description{};
  description.ViewDimension = D3D11_VPIV_DIMENSION_TEXTURE2D;
  return m_device->CreateVideoProcessorInputView(texture, m_pVPEnum.Get(), &description, &view);
}

HRESULT VideoProcessor::CreateOutputView(ID3D11Texture2D* texture, OutputView& view) const {
  D3D11_VIDEO_PROCESSOR_OUTPUT_VIEW_DESC description{};
  description.ViewDimension = D3D11_VPOV_DIMENSION_TEXTURE2D;
  return m_device->CreateVideoProcessorOutputView(texture, m_pVPEnum.Get(), &description, &view);
}

void VideoProcessor::SetTargetRect(const RECT& rect) const {
  m_context->VideoProcessorSetOutputTargetRect(m_pVideoProcessor.Get(), TRUE, &rect);
}

void VideoProcessor::SetBackgroundColor(COLORREF color) const {
  const auto [red, green, blue, alpha] = ColorFractions(color);
  D3D11_VIDEO_COLOR background{};
  background.RGBA = {red, green, blue, alpha};
  m_context->VideoProcessorSetOutputBackgroundColor(m_pVideoProcessor.Get(), /*y_cb_cr=*/FALSE, &background);
}

void VideoProcessor::PlaceStream(UINT stream, const RECT& rect) const {
  m_context->VideoProcessorSetStreamDestRect(m_pVideoProcessor.Get(), stream, TRUE, &rect);
}

void VideoProcessor::SetStreamAlpha(UINT stream, float alpha) const {
  m_context->VideoProcessorSetStreamAlpha(m_pVideoProcessor.Get(), stream, TRUE, alpha);
}

HRESULT VideoProcessor::Blt(const OutputView& output, std::span<const InputView> streams) const {
  std::array<D3D11_VIDEO_PROCESSOR_STREAM, kMaxStreams> records{};
  if (streams.size() > records.size()) return E_INVALIDARG;

  for (size_t index = 0; index < streams.size(); ++index) {
    records[index].pInputSurface = streams[index].Get();
    records[index].Enable = records[index].pInputSurface != nullptr;
  }
  return m_context->VideoProcessorBlt(m_pVideoProcessor.Get(), output.Get(), /*frame=*/0,
                                      static_cast<UINT>(streams.size()), records.data());
}

}  // namespace qiv
