// The video processor, which composes streams into a view, and the enumerator that describes it.
#pragma once

#include <d3d11.h>

#include <array>
#include <optional>
#include <span>

#include "sim/display/composition.h"
#include "sim/display/device_child.h"

namespace sim::d3d11 {

class ProcessorEnumerator : public Com<ID3D11VideoProcessorEnumerator>, public DeviceChild {
 public:
  static constexpr UINT kRateConversions = 2;

  static bool Accepts(DXGI_FORMAT format);

  explicit ProcessorEnumerator(ComObject& device);

 private:
  HRESULT CheckFormat(DXGI_FORMAT format, UINT* flags);
  HRESULT GetCaps(D3D11_VIDEO_PROCESSOR_CAPS* caps);
  HRESULT GetRateConversionCaps(UINT index, D3D11_VIDEO_PROCESSOR_RATE_CONVERSION_CAPS* caps);
};

// Its settings last from one blit to the next. A rectangle that is not set is the whole surface.
class VideoProcessor : public Com<ID3D11VideoProcessor>, public DeviceChild {
 public:
  static constexpr UINT kStreams = 8;

  explicit VideoProcessor(ComObject& device);

  void SetTarget(BOOL enable, const RECT* rect);
  void SetBackground(BOOL is_ycbcr, const D3D11_VIDEO_COLOR& color);
  void SetDestination(UINT stream, BOOL enable, const RECT* rect);
  void SetAlpha(UINT stream, BOOL enable, float alpha);

  HRESULT Blt(Image& target, std::span<const D3D11_VIDEO_PROCESSOR_STREAM> streams) const;

 private:
  struct StreamSettings {
    std::optional<RECT> destination;
    float alpha = 1;
  };

  StreamSettings* SettingsOf(UINT stream);

  std::optional<RECT> m_target;
  Pixel m_background = kOpaqueBlack;
  std::array<StreamSettings, kStreams> m_streams;
};

}  // namespace sim::d3d11
