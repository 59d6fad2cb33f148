// A Direct3D 11 video processor: the only way from a protected texture to the protected swap chain.
#pragma once

#include <windows.h>

#include <d3d11.h>

#include <array>
#include <span>

#include "render/image_rows.h"
#include "render/operation_log.h"

namespace qiv {

// The format of a decrypted image, and that of everything it is composed with.
inline constexpr DXGI_FORMAT kImageFormat = DXGI_FORMAT_B8G8R8X8_UNORM;
inline constexpr DXGI_FORMAT kCanvasFormat = DXGI_FORMAT_B8G8R8A8_UNORM;

// A view keeps its texture alive.
using InputView = ComPtr<ID3D11VideoProcessorInputView>;
using OutputView = ComPtr<ID3D11VideoProcessorOutputView>;

// The four bytes of a colour as fractions: red, green, blue, alpha.
std::array<float, 4> ColorFractions(COLORREF color);

class VideoProcessor {
 public:
  static constexpr size_t kMaxStreams = 7;

  // Nothing else may be called until this has succeeded. It reports its own failures.
  HRESULT Create(const OperationLog& log, ID3D11VideoDevice* device, ID3D11VideoContext* context,
                 PixelSize size);

  HRESULT CreateInputView(ID3D11Texture2D* texture, InputView& view) const;
  HRESULT CreateOutputView(ID3D11Texture2D* texture, OutputView& view) const;

  // These settings last from one blit to the next.
  void SetTargetRect(const RECT& rect) const;
  void SetBackgroundColor(COLORREF color) const;
  void PlaceStream(UINT stream, const RECT& rect) const;
  void SetStreamAlpha(UINT stream, float alpha) const;

  // Draws the streams one over the other. One without a view is left out.
  HRESULT Blt(const OutputView& output, std::span<const InputView> streams) const;

 private:
  HRESULT CheckImageFormat() const;
  UINT ChooseRateConversion(const OperationLog& log, UINT count) const;

  ComPtr<ID3D11VideoDevice> m_device;
  ComPtr<ID3D11VideoContext> m_context;
  ComPtr<ID3D11VideoProcessorEnumerator> m_pVPEnum;
  ComPtr<ID3D11VideoProcessor> m_pVideoProcessor;
};

}  // namespace qiv
