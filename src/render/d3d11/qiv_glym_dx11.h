// QivGLYMDX11, the renderer for hardware that protects content under Direct3D 11. Images are decrypted into
// protected textures, and the video processor composes them onto a protected flip chain.
#pragma once

#include <windows.h>

#include <d3d11_1.h>

#include <array>
#include <optional>

#include "render/d3d11/video_processor.h"
#include "render/pad_parts.h"
#include "render/renderer.h"

namespace qiv {

class QivGLYMDX11 final : public Renderer {
 public:
  explicit QivGLYMDX11(RendererSetup setup);
  ~QivGLYMDX11() override;

  uint32_t GetBufferAlignment() const override { return m_ContentProtectionCaps.BlockAlignmentSize; }
  uint32_t GetD3DVersion() const override { return 11; }

 private:
  using Texture = ComPtr<ID3D11Texture2D>;

  // Every picture is drawn and presented once for each buffer, so that a bare present shows it again.
  static constexpr UINT kBufferCount = 2;
  static constexpr float kPressedAlpha = 0.4f;

  // A whole image, and above it the click mark.
  struct ImageScene {
    static constexpr UINT kImageStream = 0;
    static constexpr UINT kMarkStream = 1;
    // Numbers of streams to draw.
    static constexpr UINT kWithoutMark = 1;
    static constexpr UINT kWithMark = 2;

    VideoProcessor processor;
    std::array<InputView, kWithMark> streams;
    OutputView back_buffer;
  };

  // A pad has more parts than one blit is sure to take. The first blit draws the background, the strip and
  // half of the buttons into a texture; the second draws that and the other half into the back buffer.
  struct PadScene {
    struct Blit {
      int first_button;
      UINT first_button_stream;  // below it lie stream 0 and, in the first blit, the strip
      std::array<InputView, VideoProcessor::kMaxStreams> streams = {};
      OutputView output = {};
    };

    static constexpr int kButtonsPerBlit = kPadButtonCount / 2;
    static constexpr UINT kStripStream = 1;
    // A pressed button is named by its stream, counting on from the first blit into the second.
    static constexpr UINT kFirstButtonStream = 2;

    InputView& ViewOf(int index) {
      Blit& blit = index < second.first_button ? first : second;
      return blit.streams[blit.first_button_stream + (index - blit.first_button)];
    }

    VideoProcessor processor;
    Blit first{.first_button = 0, .first_button_stream = kFirstButtonStream};
    Blit second{.first_button = kButtonsPerBlit, .first_button_stream = 1};
    // The client area that the pad was composed for, and that its textures have the size of. The pad is
    // always drawn again for it, so that a window that has its size back shows the pad whole.
    RECT client;
    QivImgButton button;
    QivImgButton strip;
    bool stale = false;  // a buffer may still hold a released button, so a bare present must draw it anew
  };

  static constexpr OperationLog Log(const char* operation) { return {"QivGLYMDX11", operation}; }

  // Runs `blit` and presents, once for each buffer, until one of them fails.
  HRESULT DrawOnEveryBuffer(const OperationLog& log, const auto& blit) {
    HRESULT hr = S_OK;
    for (UINT buffer = 0; buffer < kBufferCount && SUCCEEDED(hr); ++buffer) {
      hr = blit();
      if (FAILED(hr)) return log.Failed("VideoProcessorBlt", hr);

      hr = PresentBackBuffer();
      if (FAILED(hr)) log.Print("DisplayVideo failed!");
    }
    return hr;
  }

  // adapters.cpp
  HRESULT InitGfxService(QivCaps& caps, bool use_overlay) override;
  HRESULT WalkAdapters(DisplaySearch& search) override;
  HRESULT TestFit(const OperationLog& log, const DisplaySearch& search, QivCaps& caps) override;

  // device.cpp
  HRESULT CreateD3DDevice(const OperationLog& log) override;
  HRESULT CreateDeviceAndSwapChain(const OperationLog& log);
  HRESULT QueryVideoInterfaces(const OperationLog& log);
  HRESULT GetContentProtectionCaps();
  HRESULT PrepareToPresent() override { return GetBackBuffer(); }
  HRESULT GetBackBuffer();
  void StopPresenting() override;
  void CleanupObjects();
  void ReleaseResources() override;
  void DestroyD3D();

  // protection.cpp
  bool HasHardwareProtection() const override;
  HRESULT CreateAuthenticatedChannel(const OperationLog& log, std::unique_ptr<ChannelPort>& port) override;
  HRESULT CreateCryptoSession(const OperationLog& log) override;
  void GetDataForNewHardwareKeyLocal();
  GlymZovaStatusType AttachGlymDevice(CGlymDevice& device) override;

  // decryption.cpp
  HRESULT DecryptImage(const trace::Scope& scope, const EncryptedImage& image, const ImageLayout& layout,
                       ComPtr<IUnknown>& surface) override;
  HRESULT DecryptPadPart(const EncryptedImage& image, const ImageLayout& layout, int part,
                         IUnknown*& surface) override;
  HRESULT Decrypt(const OperationLog& log, const trace::Scope* scope, const EncryptedImage& image,
                  PixelSize size, Texture& decrypted);
  HRESULT ProbePitch(const OperationLog& log, PixelSize size, uint32_t& pitch);
  HRESULT Upload(const OperationLog& log, const trace::Scope* scope, const EncryptedImage& image,
                 PixelSize size, uint32_t pitch, Texture& staging);
  static HRESULT GetStride(ID3D11Texture2D* texture, uint32_t& pitch);

  // presentation.cpp
  HRESULT DoVideoProcessorBlt(ID3D11Texture2D* decrypted, const ImageLayout& layout);
  HRESULT BuildImageScene(const trace::Scope& scope, ID3D11Texture2D* decrypted, const ImageLayout& layout,
                          ImageScene& scene);
  HRESULT CreatePlain2DTexture(PixelSize size, COLORREF color, Texture& texture);
  HRESULT VPBltAndDisplayImage(UINT stream_count);
  HRESULT Present(const Picture& picture) override;
  HRESULT PresentBackBuffer() { return Display({.image = &m_rcClient}); }
  HRESULT FillBackground(const RECT*, COLORREF color) override {
    ForgetScene();
    return ClearBackBuffer(color);
  }
  HRESULT ClearBackBuffer(COLORREF color);
  void ReportFailedRefresh(HRESULT hr) const override;
  HRESULT DrawMark(HWND window, const ClickMark& mark) override;
  HRESULT EraseMark(const RenderedImage& image) override;
  void ForgetScene();

  // pad.cpp
  HRESULT ComposePad(const RECT* client, const QivImgButton& button, const QivImgButton& strip) override;
  bool ShowsPad() const override { return m_padScene.has_value(); }
  HRESULT ErasePadButton(const RECT& place) override;
  HRESULT FillPlace(const RECT& place);
  HRESULT BuildPadScene(const OperationLog& log, PixelSize size, PadScene& scene);
  HRESULT CreatePadBackground(const OperationLog& log, PixelSize size, Texture& background);
  HRESULT AddButtons(const OperationLog& log, const VideoProcessor& processor, PadScene::Blit& blit);
  HRESULT VPBltAndDisplayIndependentBtns(std::optional<UINT> pressed_stream);
  HRESULT BltButtons(const PadScene::Blit& blit, std::optional<UINT> pressed_stream) const;
  static std::optional<UINT> GetBtnStreamIndex(const RECT& rect);

  ComPtr<ID3D11Device> m_pDevice;
  ComPtr<ID3D11DeviceContext> m_pContext;
  ComPtr<IDXGISwapChain> m_pSwapChain;
  ComPtr<ID3D11VideoDevice> m_pVideoDevice;
  ComPtr<ID3D11VideoContext> m_pVideoContext;
  ComPtr<ID3D11VideoContext1> m_pVideoContext1;
  D3D11_VIDEO_CONTENT_PROTECTION_CAPS m_ContentProtectionCaps{};
  ComPtr<ID3D11CryptoSession> m_pCryptoSession;

  // The last things that a session sets up; with them, all of the above are there.
  Texture m_pBackBuffer;
  ComPtr<ID3D11RenderTargetView> m_pRenderTargetView;

  PadParts<ID3D11Texture2D> m_pExTextures;

  // What is on screen. There is at most one of them, and only when it is complete.
  std::optional<ImageScene> m_imageScene;
  std::optional<PadScene> m_padScene;
};

}  // namespace qiv
