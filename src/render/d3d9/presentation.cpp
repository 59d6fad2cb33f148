// A surface on the overlay, the background, and the click mark.

#include "render/d3d9/qiv_glym_dx9.h"
#include "render/picture_events.h"

namespace qiv {
namespace {

// The scale factor of a picture at its own size.
constexpr float kOwnScale = 1;

// The overlay shows through where the window has its colour key, so painting that also wipes a click mark.
HRESULT PresentOverlay(IDirect3DDevice9Ex* device, DWORD flags) {
  return device->PresentEx(nullptr, nullptr, nullptr, nullptr, flags | D3DPRESENT_UPDATECOLORKEY);
}

}  // namespace

// Onto both buffers of the overlay, so that what a later picture leaves uncovered is never an older one.
HRESULT QivGLYMDX9::Present(const Picture& picture) {
  if (!m_pDevice) return E_UNEXPECTED;

  const bool shows_pad = ShowsPadIn(picture);
  if (picture.image) {
    trace::Scope(Function::QivGLYMDX9_DisplayVideo)
        .Note(Message::StretchRectDimension, trace::StretchDimension(trace::Edges(*picture.image)));
  }
  HRESULT hr = S_OK;
  if (shows_pad && m_bPadStale) hr = BltPad(Log("DisplayVideo"), m_rcPad, m_padButton, m_padStrip);
  for (UINT buffer = 0; buffer < kBufferCount && SUCCEEDED(hr); ++buffer) hr = DrawAndPresent(picture);
  DrawCaption();
  // An image of its own has taken the window from the pad.
  if (SUCCEEDED(hr) && !shows_pad) m_pExTargetSurface.Reset();
  return hr;
}

// The buttons of a pad have no surface of their own.
bool QivGLYMDX9::ShowsPadIn(const Picture& picture) const {
  return m_pExTargetSurface && (GetIndependentBtns() || !picture.surface);
}

HRESULT QivGLYMDX9::DrawAndPresent(const Picture& picture) {
  Surface back_buffer;
  HRESULT hr = GetBackBuffer(back_buffer);
  if (SUCCEEDED(hr) && picture.draw_background) {
    hr = FillColor(back_buffer.Get(), nullptr, Opaque(BackgroundColor()));
  }
  if (SUCCEEDED(hr)) hr = Stretch(picture, back_buffer.Get());
  if (FAILED(hr)) return hr;

  return Log("DisplayVideo").Check("PresentEx", PresentOverlay(m_pDevice.Get(), picture.present_flags));
}

HRESULT QivGLYMDX9::Stretch(const Picture& picture, IDirect3DSurface9* back_buffer) {
  constexpr OperationLog log = Log("DisplayVideo");
  RECT client{};
  if (!ReadClientRect(log, client)) return E_FAIL;

  const bool shows_pad = ShowsPadIn(picture);
  IDirect3DSurface9* const source =
      shows_pad ? m_pExTargetSurface.Get() : static_cast<IDirect3DSurface9*>(picture.surface);
  if (!source) return E_UNEXPECTED;
  if (!shows_pad && !picture.image) return E_INVALIDARG;

  const RECT place = shows_pad ? m_rcPad : GetDestRectCentered(*picture.image, client);
  if (picture.scale_to_window && !shows_pad) {
    return log.Check("StretchRect",
                     m_pDevice->StretchRect(source, nullptr, back_buffer, nullptr, D3DTEXF_NONE));
  }
  // A pad brings its own background, unless the window has outgrown it.
  if (shows_pad && !LiesInside(client, place)) {
    if (const HRESULT hr = FillColor(back_buffer, nullptr, Opaque(BackgroundColor())); FAILED(hr)) return hr;
  }
  return log.Check("StretchRect", CopyToPlace(source, place, client, back_buffer));
}

// `place` is of the source's size, in client coordinates.
HRESULT QivGLYMDX9::CopyToPlace(IDirect3DSurface9* source, const RECT& place, const RECT& client,
                                IDirect3DSurface9* back_buffer) {
  const std::optional<RECT> to = OnBackBuffer(place, client);
  if (!to) return S_OK;

  RECT from{};
  IntersectRect(&from, &place, &client);
  OffsetRect(&from, -place.left, -place.top);
  return m_pDevice->StretchRect(source, &from, back_buffer, &*to, D3DTEXF_NONE);
}

// The part of the back buffer that appears at a place in the client area, if any does: Direct3D refuses a
// rectangle that is empty or leaves the surface. The buffer keeps the size of the session's start, and is
// stretched over a window that has been resized since.
std::optional<RECT> QivGLYMDX9::OnBackBuffer(const RECT& place, const RECT& client) const {
  RECT visible{};
  if (!IntersectRect(&visible, &place, &client)) return std::nullopt;

  const auto x = [&](LONG edge) { return MulDiv(edge, m_rcClient.right, client.right); };
  const auto y = [&](LONG edge) { return MulDiv(edge, m_rcClient.bottom, client.bottom); };
  const RECT part = {x(visible.left), y(visible.top), x(visible.right), y(visible.bottom)};
  return IsRectEmpty(&part) ? std::nullopt : std::optional(part);
}

// An overlay flips between two buffers. Filling only one would let the next fill bring back what this one
// covers. A fill of all of the window ends the pad.
HRESULT QivGLYMDX9::FillBackground(const RECT* rect, COLORREF color) {
  if (!m_pDevice) return E_UNEXPECTED;
  if (!rect) m_pExTargetSurface.Reset();

  std::optional<RECT> part;
  if (rect) {
    RECT client{};
    if (!ReadClientRect(Log("RefreshBackground"), client)) return E_FAIL;
    part = OnBackBuffer(*rect, client);
    if (!part) return S_OK;
  }

  HRESULT hr = S_OK;
  for (UINT buffer = 0; buffer < kBufferCount && SUCCEEDED(hr); ++buffer) {
    hr = FillAndPresent(part ? &*part : nullptr, color);
  }
  return hr;
}

HRESULT QivGLYMDX9::FillAndPresent(const RECT* rect, COLORREF color) {
  Surface back_buffer;
  if (const HRESULT hr = GetBackBuffer(back_buffer); FAILED(hr)) return hr;
  if (const HRESULT hr = FillColor(back_buffer.Get(), rect, Opaque(color)); FAILED(hr)) return hr;
  return Log("RefreshBackground").Check("PresentEx", PresentOverlay(m_pDevice.Get(), 0));
}

HRESULT QivGLYMDX9::GetBackBuffer(Surface& back_buffer) {
  return Log("GetBackBuffer")
      .Check("GetBackBuffer", m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer));
}

HRESULT QivGLYMDX9::FillColor(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
  const trace::Scope scope(Function::QivGLYMDX9_FillColor,
                           trace::FillColorEnter(trace::Fields(rect ? *rect : RECT{}), color));
  return scope.Run(trace::HResultExit, [&] {
    return Log("FillColor").Check("ColorFill", m_pDevice->ColorFill(surface, rect, color));
  });
}

// The factors are those of the image that was pressed. The buttons of a pad are composed at their own size
// whatever its images are scaled to, so the outline of one is drawn as for an image at its own size: thicker,
// it would spill over the buttons around it.
HRESULT QivGLYMDX9::DrawMark(HWND window, const ClickMark& mark) {
  const trace::Scope scope(Function::QivGLYMDX9_DrawClickEffect,
                           mark.rect ? trace::MarkEnter(window, mark) : trace::PointerIsNull());
  ClickMark outline = mark;
  if (GetIndependentBtns() && ShowsPad()) outline.scale_x = outline.scale_y = kOwnScale;
  const bool drawn = m_pDevice && DrawClickOutline(window, outline);
  scope.Exit(trace::DrawClickExit());
  return drawn ? S_OK : E_FAIL;
}

HRESULT QivGLYMDX9::EraseMark(const RenderedImage& image) {
  if (!m_pDevice) return E_UNEXPECTED;

  if (GetIndependentBtns() && m_pExTargetSurface) {
    RECT client{};
    if (!ReadClientRect(Log("EraseClickEffect"), client)) return E_FAIL;
    return Display({.surface = m_pExTargetSurface.Get(), .image = &client});
  }
  return Display({.surface = image.m_pSurface.Get(),
                  .image = &image.m_rcImage,
                  .scale_to_window = image.m_bScaled,
                  .draw_background = true});
}

}  // namespace qiv
