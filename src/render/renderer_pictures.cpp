// The renderer's operations on pictures, as far as they are the same for both versions of Direct3D.

#include <mutex>

#include "render/picture_events.h"
#include "render/renderer.h"

namespace qiv {

HRESULT Renderer::DoDecryptionBlt(ComPtr<IUnknown>& surface, const EncryptedImage& image,
                                  const ImageLayout& layout) {
  const std::scoped_lock lock(m_lock);
  const trace::Scope scope(m_dialect.id.DoDecryptionBlt);
  if (layout.image && layout.window && layout.button) {
    scope.Enter(trace::DecryptionBltEnter(surface.GetAddressOf(), image.bytes.data(),
                                          trace::SourceSize(image), trace::Fields(*layout.image), image.type,
                                          image.encrypted, layout.scale_to_window,
                                          trace::Fields(*layout.window), trace::Fields(*layout.button)));
  } else {
    scope.Enter(m_dialect.null_pointer_event());
  }

  surface.Reset();
  return Finish(scope, layout.image ? DecryptImage(scope, image, layout, surface) : E_INVALIDARG);
}

HRESULT Renderer::DoDecryptionBltEx(const EncryptedImage& image, const ImageLayout& layout, int part,
                                    IUnknown** surface) {
  const std::scoped_lock lock(m_lock);
  IUnknown* lent = nullptr;
  const bool known_part = part == kPadStrip || (part >= 0 && part < kPadButtonCount);
  m_hrLast = known_part ? DecryptPadPart(image, layout, part, lent) : E_INVALIDARG;
  if (surface) *surface = lent;
  return m_hrLast;
}

HRESULT Renderer::DoVideoProcessorBltEx(const RECT* client, const QivImgButton& button,
                                        const QivImgButton& strip) {
  const std::scoped_lock lock(m_lock);
  m_hrLast = ComposePad(client, button, strip);
  return m_hrLast;
}

HRESULT Renderer::DisplayVideo(IUnknown* surface, const RECT* image, bool scale_to_window,
                               bool draw_background, DWORD present_flags) {
  const std::scoped_lock lock(m_lock);
  return Display({surface, image, scale_to_window, draw_background, present_flags});
}

HRESULT Renderer::Display(const Picture& picture) {
  const trace::Scope scope(m_dialect.id.DisplayVideo);
  if (picture.image) {
    scope.Enter(trace::DisplayVideoEnter(picture.surface, trace::Fields(*picture.image),
                                         picture.scale_to_window, picture.draw_background,
                                         picture.present_flags));
  } else {
    scope.Enter(m_dialect.null_pointer_event());
  }
  return Finish(scope, Present(picture));
}

void Renderer::DrawCaption() const {
  if (m_hFont) DisplayArvexJexMsg(Window(), m_rcClient, m_hFont.get());
}

HRESULT Renderer::RefreshBackground(const RECT* rect, COLORREF color, bool gdi, uint32_t type) noexcept {
  const std::scoped_lock lock(m_lock);
  return Refresh(rect, color, gdi, type);
}

HRESULT Renderer::Refresh(const RECT* rect, COLORREF color, bool gdi, uint32_t type) {
  const trace::Scope scope(m_dialect.id.RefreshBackground,
                           rect ? trace::RefreshBackgroundEnter(trace::Fields(*rect), color, gdi, type)
                                : m_dialect.null_pointer_event());
  HRESULT hr = S_OK;
  if (rect && !gdi && ShowsPad()) {
    // Whatever the fill, no later picture may show the button; the others stay.
    hr = ErasePadButton(*rect);
  } else if (type == REFRESH_BK_D3D_FILL && !gdi) {
    hr = FillBackground(rect, color);
  } else if (type == REFRESH_BK_GDI_FILL && !ColorBackgroundGDI(Window(), m_rcClient, color)) {
    hr = E_FAIL;
  }
  if (FAILED(hr)) ReportFailedRefresh(hr);
  return Finish(scope, hr);
}

bool Renderer::DrawClickEffect(HWND window, const RECT* rect, COLORREF color, COLORREF background,
                               float scale_x, float scale_y) {
  const std::scoped_lock lock(m_lock);
  return FAILED(DrawMark(window, {rect, color, background, scale_x, scale_y}));
}

bool Renderer::EraseClickEffect(const RenderedImage& image) {
  const std::scoped_lock lock(m_lock);
  const trace::Scope scope(m_dialect.id.EraseClickEffect, trace::PlainEnter());
  return FAILED(scope.Run(trace::EraseClickExit, [&] { return EraseMark(image); }));
}

}  // namespace qiv
