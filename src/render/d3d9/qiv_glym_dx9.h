// QivGLYMDX9, the renderer for hardware that protects content only under Direct3D 9Ex. Images are decrypted
// into restricted surfaces and copied to an overlay; click marks are drawn on the window with GDI.
#pragma once

#include <windows.h>

#include <d3d9.h>
#include <dxva2api.h>

#include <optional>

#include "platform/content_protection.h"
#include "render/image_rows.h"
#include "render/pad_parts.h"
#include "render/renderer.h"

namespace qiv {

class QivGLYMDX9 final : public Renderer {
 public:
  // Of the overlay and of every surface.
  static constexpr D3DFORMAT kFormat = D3DFMT_X8R8G8B8;

  explicit QivGLYMDX9(RendererSetup setup);
  ~QivGLYMDX9() override;

  uint32_t GetBufferAlignment() const override { return m_ContentProtectionCaps.BufferAlignmentStart; }
  uint32_t GetD3DVersion() const override { return 9; }

 private:
  using Surface = ComPtr<IDirect3DSurface9>;

  static constexpr UINT kBufferCount = 2;  // of the overlay

  static D3DCOLOR Opaque(COLORREF color) {
    return D3DCOLOR_XRGB(GetRValue(color), GetGValue(color), GetBValue(color));
  }

  // Encrypted bytes in system memory, and the surface through which the hardware reads them.
  struct Source {
    AlignedBuffer buffer;
    uint64_t capacity = 0;
    Surface surface = {};  // released before its buffer
    uint32_t pitch = 0;
  };

  static constexpr OperationLog Log(const char* operation) { return {"QivGLYMDX9", operation}; }

  // adapters.cpp
  HRESULT InitGfxService(QivCaps& caps, bool use_overlay) override;
  void DeinitGfxService() override { m_pD3D9Ex.Reset(); }
  HRESULT WalkAdapters(DisplaySearch& search) override;
  HRESULT TestFit(const OperationLog& log, const DisplaySearch& search, QivCaps& caps) override;
  HRESULT CheckOverlay(const OperationLog& log, PixelSize size, D3DDISPLAYROTATION rotation);

  // device.cpp
  HRESULT CreateD3DDevice(const OperationLog& log) override;
  HRESULT GetContentProtectionCaps();
  void StopPresenting() override { m_pDxvaProcessor.Reset(); }
  void ReleaseResources() override;
  void DestroyGLYMDevice();
  void DestroyCryptoSession();
  void DestroyD3D();

  // protection.cpp
  bool HasHardwareProtection() const override;
  HRESULT CreateAuthenticatedChannel(const OperationLog& log, std::unique_ptr<ChannelPort>& port) override;
  HRESULT CreateCryptoSession(const OperationLog& log) override;
  GlymZovaStatusType AttachGlymDevice(CGlymDevice& device) override;

  // decryption.cpp
  HRESULT DecryptImage(const trace::Scope& scope, const EncryptedImage& image, const ImageLayout& layout,
                       ComPtr<IUnknown>& surface) override;
  HRESULT DecryptRows(const trace::Scope& scope, const EncryptedImage& image, PixelSize size, uint32_t pitch,
                      IDirect3DSurface9* destination);
  HRESULT DecryptPadPart(const EncryptedImage& image, const ImageLayout& layout, int part,
                         IUnknown*& surface) override;
  HRESULT CreateDestination(const OperationLog& log, const EncryptedImage& image, PixelSize size,
                            Surface& surface);
  HRESULT CreateSourceSurface(const OperationLog& log, PixelSize size, Source& source);
  HRESULT Decrypt(const OperationLog& log, const EncryptedImage& image, const Source& source, uint64_t bytes,
                  D3DENCRYPTED_BLOCK_INFO* pattern, IDirect3DSurface9* destination);
  static HRESULT GetStride(IDirect3DSurface9* surface, uint32_t& pitch);

  // presentation.cpp
  HRESULT Present(const Picture& picture) override;
  bool ShowsPadIn(const Picture& picture) const;
  HRESULT DrawAndPresent(const Picture& picture);
  HRESULT Stretch(const Picture& picture, IDirect3DSurface9* back_buffer);
  HRESULT CopyToPlace(IDirect3DSurface9* source, const RECT& place, const RECT& client,
                      IDirect3DSurface9* back_buffer);
  std::optional<RECT> OnBackBuffer(const RECT& place, const RECT& client) const;
  HRESULT FillBackground(const RECT* rect, COLORREF color) override;
  HRESULT FillAndPresent(const RECT* rect, COLORREF color);
  HRESULT GetBackBuffer(Surface& back_buffer);
  HRESULT FillColor(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color);
  HRESULT DrawMark(HWND window, const ClickMark& mark) override;
  HRESULT EraseMark(const RenderedImage& image) override;

  // pad.cpp
  HRESULT ComposePad(const RECT* client, const QivImgButton& button, const QivImgButton& strip) override;
  bool ShowsPad() const override { return m_pExTargetSurface != nullptr; }
  HRESULT ErasePadButton(const RECT& place) override;
  HRESULT CreateDxvaProcessor(const OperationLog& log, PixelSize size, UINT substreams);
  HRESULT CreateDxvaSurface(const OperationLog& log, PixelSize size, DWORD usage, Surface& surface);
  HRESULT BltPad(const OperationLog& log, const RECT& client, const QivImgButton& button,
                 const QivImgButton& strip);

  ComPtr<IDirect3D9Ex> m_pD3D9Ex;  // from Init to Deinit
  ComPtr<IDirect3DDevice9Ex> m_pDevice;
  ComPtr<IDirect3DDevice9Video> m_pVideoDevice;
  D3DCONTENTPROTECTIONCAPS m_ContentProtectionCaps{};
  ComPtr<IDirect3DCryptoSession9> m_pCryptoSession;

  PadParts<IDirect3DSurface9> m_pExSurfaces;
  ComPtr<IDirectXVideoProcessorService> m_pDxvaService;
  ComPtr<IDirectXVideoProcessor> m_pDxvaProcessor;
  Surface m_pExTargetSurface;  // the composed pad, until another picture is decrypted
  bool m_bPadStale = false;    // it still holds a released button, and is composed again before it is shown
  RECT m_rcPad{};              // the client area that it was composed for
  QivImgButton m_padButton{};  // the size of its buttons
  QivImgButton m_padStrip{};   // and of its strip
};

}  // namespace qiv
