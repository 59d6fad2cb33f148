/*
 * Drives a renderer through whole sessions for the tests, with either Direct3D version. The
 * constructor creates the renderer, Start opens a session and sets the key, and the Show overloads
 * encrypt nothing themselves but decrypt and present a Sealed or a Pad. What was shown last is
 * kept in `shown`, from which Repaint presents again.
 */
#include "render/renderer_fixture.h"

#include "render/geometry.h"
#include "sim/driver/ciphers.h"

namespace qiv::test {

// The bytes are encrypted in place while `clear` stays as the expected picture. The seed also goes
// into the IV, so that images of different seeds get different key streams.
Sealed::Sealed(SIZE size, int seed)
    : clear(Picture::Pattern(size, seed)),
      rect(clear.Bounds()),
      iv{static_cast<uint8_t>(seed), 1, 2, 3},
      bytes(clear.Bytes()) {
  sim::driver::ApplyCtr(kKey, iv, bytes, bytes);
}

// The buttons take the seeds from `seed` upwards and the strip the one after the last, so that a
// part in the wrong place shows.
Pad::Pad(int seed) : strip({kStrip.width, kStrip.height}, seed + kPadButtonCount) {
  for (int i = 0; i < kPadButtonCount; ++i) {
    buttons.emplace_back(SIZE{kButton.width, kButton.height}, seed + i);
  }
}

// Two rows of five: button 7 is in column 2 of row 1, at 4 + 2 * 38 = 80 and 70 + 40 = 110.
RECT Pad::Place(int button) {
  return RectAt(4 + button % 5 * 38, 70 + button / 5 * 40, kButton.width, kButton.height);
}

Picture Pad::Expected(bool with_strip) const {
  Picture picture(kClientSize, kBackground);
  if (with_strip) picture.Draw(strip.clear, {0, 0});
  for (int i = 0; i < kPadButtonCount; ++i) picture.Draw(buttons[i].clear, {Place(i).left, Place(i).top});
  return picture;
}

RendererFixture::RendererFixture(sim::Api api) : m_api(api) {
  CreateRenderer();
}

std::string RendererFixture::Named(std::string text) const {
  // Ends because neither class name contains an @.
  for (size_t at = text.find('@'); at != text.npos; at = text.find('@')) {
    text.replace(at, 1, IsD3D11() ? "QivGLYMDX11" : "QivGLYMDX9");
  }
  return text;
}

void RendererFixture::CreateRenderer(bool show_caption) {
  renderer = QivGlym::GetQivGlym(IsD3D11() ? 0 : QivGlym::kForceDirect3D9, show_caption, false);
  ASSERT_EQ(renderer->GetD3DVersion(), IsD3D11() ? 11u : 9u);
  ASSERT_EQ(renderer->Init(caps, 0, true), QIV_S_SUCCESS);
}

void RendererFixture::MoveWindowTo(const RECT& place) {
  window.Place(place.left, place.top, Width(place), Height(place));
}

// Makes no assertion, so that a caller can expect it to fail.
QivResultType RendererFixture::Establish() {
  const QivProps props = window.Props(1);
  return renderer->EstablishSession(&props, handle, &caps);
}

void RendererFixture::Start() {
  ASSERT_EQ(Establish(), QIV_S_SUCCESS) << TakeDebugOutput();
  ASSERT_EQ(renderer->SetNewKey(kKey), S_OK);
}

HRESULT RendererFixture::Close(bool refresh_background) {
  // The surface belongs to the session's device, so this reference goes before the session does.
  shown.m_pSurface.Reset();
  return renderer->CloseSession(refresh_background);
}

HRESULT RendererFixture::Show(const Sealed& image, bool scaled) {
  renderer->SetIndependentBtns(false);
  shown.m_rcImage = image.rect;
  shown.m_bScaled = scaled;
  const HRESULT hr =
      renderer->DoDecryptionBlt(shown.m_pSurface, image.Image(), {&image.rect, scaled, &kClient, &button});
  // Direct3D 11 has already shown the image while decrypting; Direct3D 9Ex has just filled the
  // surface, which still has to be presented.
  return FAILED(hr) || IsD3D11() ? hr : Repaint();
}

HRESULT RendererFixture::Show(const Pad& pad, bool with_strip) {
  renderer->SetIndependentBtns(true);
  shown.m_pSurface.Reset();
  shown.m_rcImage = Pad::Place(0);

  // The renderer reads these globals for which buttons exist and where, so they are set before the
  // parts are put together.
  g_IndependentBtnsShown.set();
  HRESULT hr = with_strip ? DecryptPart(pad.strip, kPadStrip) : S_OK;
  for (int i = 0; i < kPadButtonCount && SUCCEEDED(hr); ++i) {
    g_IndependentBtnOrigins[i] = {static_cast<uint16_t>(Pad::Place(i).left),
                                  static_cast<uint16_t>(Pad::Place(i).top)};
    hr = DecryptPart(pad.buttons[i], i);
  }
  // A part that failed ends the pad here, before anything is composed.
  if (FAILED(hr)) return hr;
  return renderer->DoVideoProcessorBltEx(&kClient, Pad::kButton, with_strip ? Pad::kStrip : QivImgButton{});
}

HRESULT RendererFixture::DecryptPart(const Sealed& part, int index) {
  const QivImgButton& size = index == kPadStrip ? Pad::kStrip : Pad::kButton;
  return renderer->DoDecryptionBltEx(part.Image(), {&part.rect, false, &kClient, &size}, index);
}

HRESULT RendererFixture::Repaint() {
  return renderer->DisplayVideo(shown.m_pSurface.Get(), &shown.m_rcImage, shown.m_bScaled, true, 0);
}

bool RendererFixture::DrawMark(const RECT& rect, COLORREF color, float scale) {
  // DrawClickEffect returns true when it drew nothing.
  return !renderer->DrawClickEffect(window.Handle(), &rect, color, 0, scale, scale);
}

testing::AssertionResult RendererFixture::Shows(const Picture& expected, int tolerance) const {
  return Picture(window.Capture()).Matches(expected, tolerance);
}

}  // namespace qiv::test
