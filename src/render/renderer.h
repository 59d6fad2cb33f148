// What the two renderers share: the lock, the window checks, the order of a session's set-up, and the frame
// of every operation. A subclass supplies the calls of its Direct3D version.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "glympath/glym_device.h"
#include "platform/robust_mutex.h"
#include "render/auth_channel.h"
#include "render/dialect.h"
#include "render/display_search.h"
#include "render/gdi_painting.h"
#include "render/qiv_glym.h"

namespace qiv {

struct RendererSetup {
  RobustMutex lock;
  bool show_caption = false;
  bool feature_bit1 = false;
};

// Writes the text of a protected-path status, cut to the buffer.
void GlymStatusToString(std::span<char> buffer, uint32_t status);

class Renderer : public QivGLYM {
 public:
  QivResultType Init(QivCaps& caps, uint32_t mode, bool use_overlay) final;
  QivResultType Deinit() noexcept final;
  HRESULT CanQivImageBeDisplayedInWindow(QivCaps* caps, HWND window) final;

  QivResultType EstablishSession(const QivProps* props, uint32_t& glym_handle, QivCaps* caps) final;
  HRESULT CloseSession(bool refresh_background) noexcept final;
  HRESULT GetGlymSessionStatus(bool& alive) noexcept final;
  HRESULT SetNewKey(std::span<const uint8_t, kImageKeySize> key) final;

  HRESULT DoDecryptionBlt(ComPtr<IUnknown>& surface, const EncryptedImage& image,
                          const ImageLayout& layout) final;
  HRESULT DoDecryptionBltEx(const EncryptedImage& image, const ImageLayout& layout, int part,
                            IUnknown** surface) final;
  HRESULT DoVideoProcessorBltEx(const RECT* client, const QivImgButton& button,
                                const QivImgButton& strip) final;
  HRESULT DisplayVideo(IUnknown* surface, const RECT* image, bool scale_to_window, bool draw_background,
                       DWORD present_flags) final;
  HRESULT RefreshBackground(const RECT* rect, COLORREF color, bool gdi, uint32_t type) noexcept final;
  bool DrawClickEffect(HWND window, const RECT* rect, COLORREF color, COLORREF background, float scale_x,
                       float scale_y) final;
  bool EraseClickEffect(const RenderedImage& image) final;

  HRESULT GetLastHResult() const final { return m_hrLast; }
  uint32_t GetLastGlymStatus() const final { return m_uGlymStatus; }
  HMONITOR GetMonitor() const final { return m_hMonitor; }
  RECT GetMonitorRect() const final { return m_rcMonitor; }
  bool GetIndependentBtns() const final { return m_bIndependentBtns; }
  void SetIndependentBtns(bool on) final { m_bIndependentBtns = on; }

 protected:
  // The arguments of DisplayVideo.
  struct Picture {
    IUnknown* surface = nullptr;
    const RECT* image = nullptr;
    bool scale_to_window = false;
    bool draw_background = false;
    DWORD present_flags = 0;
  };

  Renderer(const Dialect& dialect, const GUID& status_query, RendererSetup setup);

  // For a subclass, which always runs under the lock.
  HRESULT CheckWindow(QivCaps* caps, HWND window);
  HRESULT Display(const Picture& picture);
  void DrawCaption() const;
  bool ReadClientRect(const OperationLog& log, RECT& client) const;
  HWND Window() const { return reinterpret_cast<HWND>(m_Props.WindowHandle); }
  COLORREF BackgroundColor() const { return m_Props.WindowBackgroundColor; }

  int m_iAdapter = kNoAdapter;  // of the last window check
  RECT m_rcClient{};            // as it was when the session began
  AuthChannel m_authChannel;
  HANDLE m_hCryptoSession = nullptr;
  std::unique_ptr<CGlymDevice> m_pGlymDevice;

 private:
  // Start and stop, and the window checks.
  virtual HRESULT InitGfxService(QivCaps& caps, bool use_overlay) = 0;
  virtual void DeinitGfxService() {}
  virtual HRESULT WalkAdapters(DisplaySearch& search) = 0;
  // Only for a window that overlaps a display of the maker.
  virtual HRESULT TestFit(const OperationLog& log, const DisplaySearch& search, QivCaps& caps) = 0;

  // The steps of a session, in their order.
  virtual HRESULT CreateD3DDevice(const OperationLog& log) = 0;
  virtual bool HasHardwareProtection() const = 0;
  // May succeed without a port.
  virtual HRESULT CreateAuthenticatedChannel(const OperationLog& log, std::unique_ptr<ChannelPort>& port) = 0;
  virtual HRESULT CreateCryptoSession(const OperationLog& log) = 0;
  virtual GlymZovaStatusType AttachGlymDevice(CGlymDevice& device) = 0;
  virtual HRESULT PrepareToPresent() { return S_OK; }
  virtual void StopPresenting() = 0;
  virtual void ReleaseResources() = 0;

  // Pictures.
  virtual HRESULT DecryptImage(const trace::Scope& scope, const EncryptedImage& image,
                               const ImageLayout& layout, ComPtr<IUnknown>& surface) = 0;
  virtual HRESULT DecryptPadPart(const EncryptedImage& image, const ImageLayout& layout, int part,
                                 IUnknown*& surface) = 0;
  virtual HRESULT ComposePad(const RECT* client, const QivImgButton& button, const QivImgButton& strip) = 0;
  virtual HRESULT Present(const Picture& picture) = 0;
  virtual HRESULT FillBackground(const RECT* rect, COLORREF color) = 0;
  virtual bool ShowsPad() const = 0;
  // Draws the pad again, without the button at `place` if there is one there.
  virtual HRESULT ErasePadButton(const RECT& place) = 0;
  virtual void ReportFailedRefresh(HRESULT) const {}
  virtual HRESULT DrawMark(HWND window, const ClickMark& mark) = 0;
  virtual HRESULT EraseMark(const RenderedImage& image) = 0;

  HRESULT GetQivHardwareId(DisplaySearch& search, HWND window);

  QivResultType StartSession(const trace::Scope& scope, const QivProps& props, uint32_t& glym_handle,
                             QivCaps* caps);
  HRESULT SetUpProtectedPath(uint32_t& glym_handle);
  HRESULT SetUpWindow();
  HRESULT InitializeD3DDevice();
  HRESULT InitAuthSession();
  HRESULT InitializeCryptoSession();
  HRESULT InitializeGLYMDevice();
  HRESULT CreateGlymService();
  HRESULT DoCryptoSession(uint32_t& glym_handle);
  uint32_t ReleaseSession();
  HRESULT TakeGlymStatus(uint32_t status, const char* operation, const char* failure_format);

  HRESULT Refresh(const RECT* rect, COLORREF color, bool gdi, uint32_t type);
  HRESULT Finish(const trace::Scope& scope, HRESULT hr);

  const Dialect& m_dialect;
  RobustMutex m_lock;
  const bool m_bShowCaption;
  const bool m_bFeatureBit1;  // has no effect
  bool m_bIndependentBtns = false;

  HRESULT m_hrLast = S_OK;
  uint32_t m_uGlymStatus = GLYM_STATUS_SUCCESS;
  std::array<char, 256> m_szGlymStatusText{};

  HMONITOR m_hMonitor = nullptr;
  RECT m_rcMonitor{};
  QivProps m_Props{};  // zero outside a session
  UniqueGdi<HFONT> m_hFont;
};

}  // namespace qiv
