// QivGLYM, the renderer: it has the graphics hardware decrypt images into protected video memory, and shows
// them in the host's window.
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>

#include "jexQiv.h"
#include "platform/image_key.h"
#include "render/qiv_caps.h"
#include "util/bytes.h"

namespace qiv {

using Microsoft::WRL::ComPtr;

// The size of a button, and the colour from which its click mark is made.
struct QivImgButton {
  uint16_t width = 0;
  uint16_t height = 0;
  COLORREF color = 0;
};

// The parts of an independent-button pad are its buttons, 0 to 9, and a strip at its top left.
inline constexpr int kPadButtonCount = 10;
inline constexpr int kPadStrip = -1;

// Where those buttons lie, in client coordinates, and which of them the window still shows. The session core
// writes both before it composes a pad, and the second as buttons are released.
inline std::array<QivPoint, kPadButtonCount> g_IndependentBtnOrigins;
inline std::bitset<kPadButtonCount> g_IndependentBtnsShown;

// Rows of width x 4 bytes (blue, green, red, unused) without padding, under the key given to SetNewKey.
struct EncryptedImage {
  ByteView bytes;
  const uint8_t* iv = nullptr;  // 16 bytes
  uint32_t type = 1;            // only traced
  bool encrypted = true;        // only traced
};

// How an image is to be shown.
struct ImageLayout {
  const RECT* image = nullptr;   // only its size counts
  bool scale_to_window = false;  // or else it is centred
  const RECT* window = nullptr;  // the client rectangle
  const QivImgButton* button = nullptr;
};

// What it takes to show an image again. Its surface must be released before the session is closed.
struct RenderedImage {
  ComPtr<IUnknown> m_pSurface;  // null under Direct3D 11, and for the buttons of a pad
  RECT m_rcImage{};
  bool m_bScaled = false;
};

// The callers of one renderer take turns, except that GetGlymSessionStatus may come from another thread at
// any time. Operations wait for a running query; if its thread is terminated, they go on.
//
// An operation that needs a session, or a picture, that is not there gives E_UNEXPECTED. std::bad_alloc may
// leave any operation that is not noexcept, and the renderer can then still be closed.
class QivGLYM {
 public:
  virtual ~QivGLYM() = default;

  // Looks for the maker's adapter and its display. `mode` is not used.
  virtual QivResultType Init(QivCaps& caps, uint32_t mode, bool use_overlay) = 0;
  virtual QivResultType Deinit() noexcept = 0;

  // Fills `caps` for the window, or for none, and notes the monitor that holds it.
  virtual HRESULT CanQivImageBeDisplayedInWindow(QivCaps* caps, HWND window) = 0;

  // Checks the window's place, sets up the protected path and paints the background. What a failure leaves
  // behind is released by CloseSession. After QIV_E_IMAGE_SPANNING_DISPLAYS nothing is set up and
  // `glym_handle` is unchanged.
  virtual QivResultType EstablishSession(const QivProps* props, uint32_t& glym_handle, QivCaps* caps) = 0;

  // May be repeated, and needs no session.
  virtual HRESULT CloseSession(bool refresh_background) noexcept = 0;

  // Asks the driver whether the protected session is alive. After a failure `alive` is false.
  virtual HRESULT GetGlymSessionStatus(bool& alive) noexcept = 0;

  // Sets the key of the images that follow. The caller wipes its copy.
  virtual HRESULT SetNewKey(std::span<const uint8_t, kImageKeySize> key) = 0;

  // Decrypts a whole image. Direct3D 11 shows it at once, needs all of the layout, and hands back no surface.
  // Direct3D 9Ex shows nothing and hands back the surface for DisplayVideo. After a failure `surface` is
  // null.
  virtual HRESULT DoDecryptionBlt(ComPtr<IUnknown>& surface, const EncryptedImage& image,
                                  const ImageLayout& layout) = 0;

  // Decrypts one part of a pad and keeps it. Its size is that of `layout.button` under Direct3D 11 and that
  // of `layout.image` under Direct3D 9Ex, which also lends its surface through `surface`. A part that fails
  // is missing from the next composition.
  virtual HRESULT DoDecryptionBltEx(const EncryptedImage& image, const ImageLayout& layout, int part,
                                    IUnknown** surface = nullptr) = 0;

  // Composes the pad from its parts and shows it. A strip of width 0 is none. A pad that lacks a button is
  // shown as far as it goes, and the result is a failure.
  virtual HRESULT DoVideoProcessorBltEx(const RECT* client, const QivImgButton& button,
                                        const QivImgButton& strip) = 0;

  // Presents, and draws the caption. Direct3D 11 presents its last picture again, whatever the arguments.
  // Direct3D 9Ex first draws the surface, or the pad when that is in use or there is no surface.
  virtual HRESULT DisplayVideo(IUnknown* surface, const RECT* image, bool scale_to_window,
                               bool draw_background, DWORD present_flags) = 0;

  // Fills the client area in the way that a REFRESH_BK_ value names. Other types do nothing, and so does
  // REFRESH_BK_D3D_FILL with `gdi`. Only the Direct3D 9Ex fill keeps to `rect`. A fill of all of the window
  // through Direct3D, as Direct3D 11's always is, ends the picture that the renderer keeps: nothing shows it
  // again. A GDI fill leaves that picture to come back with the next present.
  //
  // While a pad is on screen, any type with a `rect` and without `gdi` draws the pad again instead, with only
  // the buttons that g_IndependentBtnsShown names, and the strip while any is left. If that cannot be drawn,
  // the button's place at `rect` is filled; the result is a failure only when even that fails.
  virtual HRESULT RefreshBackground(const RECT* rect, COLORREF color, bool gdi, uint32_t type) noexcept = 0;

  // Mark the element at `rect`, in client coordinates, and take the mark away. Both give true when they FAIL.
  virtual bool DrawClickEffect(HWND window, const RECT* rect, COLORREF color, COLORREF background,
                               float scale_x, float scale_y) = 0;
  virtual bool EraseClickEffect(const RenderedImage& image) = 0;

  // The rest touch nothing that the status query uses, and never wait for it.

  virtual HRESULT GetLastHResult() const = 0;
  virtual uint32_t GetLastGlymStatus() const = 0;

  // The monitor of the last window check, and its work area in desktop coordinates.
  virtual HMONITOR GetMonitor() const = 0;
  virtual RECT GetMonitorRect() const = 0;

  // What the driver asks of the buffer of an encrypted image; 0 before the first session.
  virtual uint32_t GetBufferAlignment() const = 0;
  virtual uint32_t GetD3DVersion() const = 0;

  // Whether click marks and repaints are those of a pad composed from placed buttons, independent or not.
  virtual bool GetIndependentBtns() const = 0;
  virtual void SetIndependentBtns(bool on) = 0;

  // The type of the image on screen. The session core writes it; no operation depends on it.
  uint8_t m_uImageType = 0;
};

// Whether the default adapter decrypts in hardware under Direct3D 11.
bool IsHwDrmSupported();

namespace QivGlym {

inline constexpr uint32_t kForceDirect3D9 = 0x1;

// The Direct3D 11 renderer where the hardware allows it and `flags` do not force the other. Null when Windows
// has no lock to give it.
std::shared_ptr<QivGLYM> GetQivGlym(uint32_t flags, bool show_caption, bool feature_bit1);

}  // namespace QivGlym
}  // namespace qiv
