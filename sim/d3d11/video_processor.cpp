/*
 * Holds the video processor's settings and turns a blit into a list of layers for Compose. The Set
 * methods store the target rectangle, the background and the values of each stream, and report bad
 * input as a violation because they return no error code. Blt checks the enabled streams against
 * those settings and composes only when all of them have passed. The enumerator is separate and
 * keeps no settings: it answers questions about formats and capabilities.
 */
#include "sim/d3d11/video_processor.h"

#include <vector>

#include "sim/d3d11/texture.h"
#include "sim/display/machine.h"
#include "sim/display/rectangles.h"

namespace sim::d3d11 {
namespace {

// Gives the rectangle to store, or nothing for the whole surface. A bad rectangle does not keep
// the previous setting: it is reported and then has the same effect as disabling.
std::optional<RECT> RectangleSetting(BOOL enable, const RECT* rect) {
  if (!enable) return std::nullopt;
  if (rect && !IsInverted(*rect)) return *rect;
  ReportViolation("a rectangle for the video processor is null or inverted");
  return std::nullopt;
}

// Past and future frames serve deinterlacing and the right surface serves stereo, neither of which
// Blt composes.
bool IsSingleFrame(const D3D11_VIDEO_PROCESSOR_STREAM& stream) {
  return stream.OutputIndex == 0 && stream.PastFrames == 0 && stream.FutureFrames == 0 &&
         !stream.pInputSurfaceRight;
}

}  // namespace

bool ProcessorEnumerator::Accepts(DXGI_FORMAT format) {
  // This format depends on the current machine, so the answer may change between calls; B8G8R8A8
  // is accepted on any machine.
  if (format == DXGI_FORMAT_B8G8R8X8_UNORM) return CurrentMachine().processor_has_format;
  return IsKnownFormat(format);
}

ProcessorEnumerator::ProcessorEnumerator(ComObject& device) : DeviceChild(device) {
  using Slots = ID3D11VideoProcessorEnumeratorVtbl;
  Answer<ID3D11VideoProcessorEnumerator>(IID_ID3D11VideoProcessorEnumerator);
  Serve<&Slots::CheckVideoProcessorFormat, &ProcessorEnumerator::CheckFormat>();
  Serve<&Slots::GetVideoProcessorCaps, &ProcessorEnumerator::GetCaps>();
  Serve<&Slots::GetVideoProcessorRateConversionCaps, &ProcessorEnumerator::GetRateConversionCaps>();
}

HRESULT ProcessorEnumerator::CheckFormat(DXGI_FORMAT format, UINT* flags) {
  constexpr UINT kBothWays =
      D3D11_VIDEO_PROCESSOR_FORMAT_SUPPORT_INPUT | D3D11_VIDEO_PROCESSOR_FORMAT_SUPPORT_OUTPUT;
  *flags = Accepts(format) ? kBothWays : 0;
  return S_OK;
}

HRESULT ProcessorEnumerator::GetCaps(D3D11_VIDEO_PROCESSOR_CAPS* caps) {
  *caps = {};
  caps->FeatureCaps = D3D11_VIDEO_PROCESSOR_FEATURE_CAPS_ALPHA_STREAM;
  caps->RateConversionCapsCount = kRateConversions;
  // Both limits come from the constant that sizes m_streams, so the reported number cannot drift
  // from what SettingsOf and Blt accept.
  caps->MaxInputStreams = caps->MaxStreamStates = VideoProcessor::kStreams;
  return S_OK;
}

// Only the last one can deinterlace, so that a search has something to pass over.
HRESULT ProcessorEnumerator::GetRateConversionCaps(UINT index,
                                                   D3D11_VIDEO_PROCESSOR_RATE_CONVERSION_CAPS* caps) {
  if (index >= kRateConversions) return Refuse("there is no such rate conversion", E_INVALIDARG);
  *caps = {};
  if (index == kRateConversions - 1) {
    caps->ProcessorCaps = D3D11_VIDEO_PROCESSOR_PROCESSOR_CAPS_DEINTERLACE_BOB;
  }
  return S_OK;
}

VideoProcessor::VideoProcessor(ComObject& device) : DeviceChild(device) {
  Answer<ID3D11VideoProcessor>(IID_ID3D11VideoProcessor);
}

void VideoProcessor::SetTarget(BOOL enable, const RECT* rect) {
  m_target = RectangleSetting(enable, rect);
}

void VideoProcessor::SetBackground(BOOL is_ycbcr, const D3D11_VIDEO_COLOR& color) {
  // The earlier background stays in force after this, unlike a bad rectangle, which clears the
  // setting.
  if (is_ycbcr) return ReportViolation("the video processor takes its background colour as RGB only");
  m_background = PixelOf(color.RGBA.R, color.RGBA.G, color.RGBA.B, color.RGBA.A);
}

void VideoProcessor::SetDestination(UINT stream, BOOL enable, const RECT* rect) {
  // The stream is looked up first, so for a bad stream number only that is reported and the
  // rectangle is not examined.
  if (StreamSettings* settings = SettingsOf(stream)) settings->destination = RectangleSetting(enable, rect);
}

void VideoProcessor::SetAlpha(UINT stream, BOOL enable, float alpha) {
  // Written as a negated range so that NaN fails as well, since its comparisons are all false.
  // When disabling, the value is ignored and may be anything.
  if (enable && !(alpha >= 0 && alpha <= 1)) return ReportViolation("a stream's alpha is not within 0 to 1");
  // Disabling returns the stream to fully opaque, the same as its initial value.
  if (StreamSettings* settings = SettingsOf(stream)) settings->alpha = enable ? alpha : 1;
}

VideoProcessor::StreamSettings* VideoProcessor::SettingsOf(UINT stream) {
  // With kStreams at 8 the valid numbers are 0 to 7. Callers must test for null, which comes with
  // a violation already reported.
  if (stream < kStreams) return &m_streams[stream];
  ReportViolation("the video processor has no stream " + std::to_string(stream));
  return nullptr;
}

HRESULT VideoProcessor::Blt(Image& target, std::span<const D3D11_VIDEO_PROCESSOR_STREAM> streams) const {
  // The bound also protects the indexing of m_streams below.
  if (streams.size() > kStreams) return Refuse("a blit has more streams than the processor", E_INVALIDARG);

  // Layers are gathered before anything is drawn, so a refusal at any stream leaves the target as
  // it was.
  std::vector<Layer> layers;
  for (size_t i = 0; i < streams.size(); ++i) {
    // A disabled stream is not checked at all, so its surface may be null. The index still counts
    // it: if only stream 2 is enabled, it is the first layer but uses the settings of stream 2.
    if (!streams[i].Enable) continue;
    const auto* view =
        ChildOf<InputView>(device(), streams[i].pInputSurface, "the view of an enabled stream");
    if (!view) return E_INVALIDARG;
    if (!IsSingleFrame(streams[i])) return Refuse("a stream is more than a single frame", E_INVALIDARG);

    const Image& image = view->image();
    // Images are compared, not views or textures, so two textures that share one back buffer are
    // caught too.
    if (&image == &target) return Refuse("a blit reads the texture that it writes", E_INVALIDARG);
    // The names bind by position and so depend on the order of the fields in StreamSettings.
    const auto& [destination, alpha] = m_streams[i];
    // The source is always the whole image. The layer keeps only a pointer to it, which is enough
    // because the layers do not outlast this call.
    layers.push_back({&image, image.bounds(), destination.value_or(target.bounds()), alpha});
  }
  // With no target rectangle set, the whole target is used, and without enabled streams the list
  // is empty and only the background is left to compose.
  Compose(target, m_target.value_or(target.bounds()), m_background, layers);
  return S_OK;
}

}  // namespace sim::d3d11
