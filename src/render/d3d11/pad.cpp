// The independent-button pad: its parts are composed by two chained blits, and a pressed button is dimmed.

#include <utility>

#include "render/d3d11/qiv_glym_dx11.h"
#include "render/d3d11/textures.h"

namespace qiv {
namespace {

constexpr float kOpaque = 1.0f;

}  // namespace

// The parts must have been decrypted into m_pExTextures beforehand. The scene is built without
// buttons, the buttons are added, and the whole is drawn on every buffer. A missing button does
// not stop the pad from being shown, but its error is returned.
HRESULT QivGLYMDX11::ComposePad(const RECT* client, const QivImgButton& button, const QivImgButton& strip) {
  constexpr OperationLog log = Log("DoVideoProcessorBltEx");
  if (!client) return E_INVALIDARG;
  if (!m_pRenderTargetView) return E_UNEXPECTED;

  ForgetScene();
  // The layout is copied into the scene because presses and erasures redraw from it long after
  // this call.
  PadScene& scene = m_padScene.emplace();
  scene.client = *client;
  scene.button = button;
  scene.strip = strip;
  if (const HRESULT hr = BuildPadScene(log, SizeOf(*client), scene); FAILED(hr)) {
    // With no scene left, later redraws answer E_UNEXPECTED instead of drawing a half-built one.
    ForgetScene();
    return hr;
  }
  // Both calls are made before either result is looked at, so a missing button in the first blit
  // does not cost the second blit its own.
  const HRESULT first_buttons = AddButtons(log, scene.processor, scene.first);
  const HRESULT second_buttons = AddButtons(log, scene.processor, scene.second);

  if (const HRESULT hr = VPBltAndDisplayIndependentBtns(std::nullopt); FAILED(hr)) {
    log.Print("DisplayVideo failed!");
    return hr;
  }
  // Reached only when the pad is on screen. If both blits lack a button, the first one's error is
  // reported.
  return FAILED(first_buttons) ? first_buttons : second_buttons;
}

// Everything but the buttons.
HRESULT QivGLYMDX11::BuildPadScene(const OperationLog& log, PixelSize size, PadScene& scene) {
  VideoProcessor& processor = scene.processor;
  HRESULT hr = processor.Create(log, m_pVideoDevice.Get(), m_pVideoContext.Get(), size);
  if (FAILED(hr)) return hr;
  processor.SetBackgroundColor(BackgroundColor());

  Texture background;
  hr = CreatePadBackground(log, size, background);
  if (FAILED(hr)) return hr;

  // It receives decrypted buttons, and is protected as they are.
  Texture intermediate;
  const D3D11_TEXTURE2D_DESC description = ProtectedTexture(size, kCanvasFormat);
  hr = m_pDevice->CreateTexture2D(&description, nullptr, &intermediate);
  if (FAILED(hr)) return log.Failed("CreateTexture2D", hr);

  // Stream 0 is the bottom layer of each blit: the plain background in the first, and the first
  // blit's result in the second. That is how the two are chained.
  hr = processor.CreateInputView(background.Get(), scene.first.streams[0]);
  // The strip is optional. Without a width or a decrypted texture its stream stays empty.
  if (SUCCEEDED(hr) && scene.strip.width != 0 && m_pExTextures[kPadStrip]) {
    hr = processor.CreateInputView(m_pExTextures[kPadStrip].Get(),
                                   scene.first.streams[PadScene::kStripStream]);
  }
  if (SUCCEEDED(hr)) hr = processor.CreateInputView(intermediate.Get(), scene.second.streams[0]);
  if (FAILED(hr)) return log.Failed("CreateVideoProcessorInputView", hr);

  // The first blit writes the texture that the second reads, and only the second writes to the
  // back buffer.
  hr = processor.CreateOutputView(intermediate.Get(), scene.first.output);
  if (SUCCEEDED(hr)) hr = processor.CreateOutputView(m_pBackBuffer.Get(), scene.second.output);
  return log.Check("CreateVideoProcessorOutputView", hr);
}

HRESULT QivGLYMDX11::CreatePadBackground(const OperationLog& log, PixelSize size, Texture& background) {
  // It holds one plain colour and no decrypted picture, so it needs no protection. The render
  // target binding is there for the clear below.
  const D3D11_TEXTURE2D_DESC description = OpenTexture(size, kCanvasFormat, D3D11_BIND_RENDER_TARGET);
  HRESULT hr = m_pDevice->CreateTexture2D(&description, nullptr, &background);
  if (FAILED(hr)) return log.Failed("CreateTexture2D", hr);

  ComPtr<ID3D11RenderTargetView> view;
  hr = m_pDevice->CreateRenderTargetView(background.Get(), nullptr, &view);
  if (FAILED(hr)) return log.Failed("tempRenderTargetView", hr);

  m_pContext->ClearRenderTargetView(view.Get(), ColorFractions(BackgroundColor()).data());
  return S_OK;
}

// The streams of the buttons that are gone are left empty, and the processor draws the background there. If
// the pad cannot be drawn again, the button's place is cleared on both buffers by other means, so that no
// present brings it back. If even that fails, the pad is drawn anew before it is next presented.
HRESULT QivGLYMDX11::ErasePadButton(const RECT& place) {
  PadScene& scene = *m_padScene;
  // g_IndependentBtnsShown must already leave out the erased button, since it decides what is
  // kept. `place` serves only the fallback below.
  m_pExTextures.KeepOnly(g_IndependentBtnsShown);
  for (int button = 0; button < kPadButtonCount; ++button) {
    if (!m_pExTextures[button]) scene.ViewOf(button).Reset();
  }
  if (!m_pExTextures[kPadStrip]) scene.first.streams[PadScene::kStripStream].Reset();
  // With no button left there is no pad to compose, and the whole background is filled instead.
  if (!m_pExTextures.HasAnyButton()) return FillBackground(nullptr, BackgroundColor());

  if (const HRESULT hr = VPBltAndDisplayIndependentBtns(std::nullopt); SUCCEEDED(hr)) return hr;
  const HRESULT hr = FillPlace(place);
  if (FAILED(hr)) scene.stale = true;
  return hr;
}

HRESULT QivGLYMDX11::FillPlace(const RECT& place) {
  constexpr OperationLog log = Log("RefreshBackground");
  if (!m_pRenderTargetView) return E_UNEXPECTED;
  // ClearView, which can clear a single rectangle, exists only from ID3D11DeviceContext1 on.
  ComPtr<ID3D11DeviceContext1> context;
  HRESULT hr = m_pContext.As(&context);
  if (FAILED(hr)) return log.Failed("QueryInterface", hr);

  const std::array<float, 4> color = ColorFractions(BackgroundColor());
  // Each present brings up the next buffer, so clearing and presenting alternate until all have
  // been cleared. The first failure ends the loop.
  for (UINT buffer = 0; buffer < kBufferCount && SUCCEEDED(hr); ++buffer) {
    context->ClearView(m_pRenderTargetView.Get(), color.data(), &place, 1);
    hr = PresentBackBuffer();
  }
  return hr;
}

// Stops at the first button that cannot be had.
HRESULT QivGLYMDX11::AddButtons(const OperationLog& log, const VideoProcessor& processor,
                                PadScene::Blit& blit) {
  for (int i = 0; i < PadScene::kButtonsPerBlit; ++i) {
    // Buttons and streams advance together. With a first button of 5 and a first button stream of
    // 1, say, i = 2 puts button 7 on stream 3.
    const HRESULT hr = processor.CreateInputView(m_pExTextures[blit.first_button + i].Get(),
                                                 blit.streams[blit.first_button_stream + i]);
    // The streams not yet reached stay empty, so the pad can still be drawn without those buttons.
    if (FAILED(hr)) return log.Failed("CreateVideoProcessorInputView", hr);
  }
  return S_OK;
}

// `pressed_stream` is kFirstButtonStream plus the button's index, as GetBtnStreamIndex gives it;
// without a value no button is dimmed.
HRESULT QivGLYMDX11::VPBltAndDisplayIndependentBtns(std::optional<UINT> pressed_stream) {
  constexpr OperationLog log = Log("VPBltAndDisplayIndependentBtns");
  if (!m_padScene) return E_UNEXPECTED;

  PadScene& scene = *m_padScene;
  const bool was_stale = std::exchange(scene.stale, false);  // its own presents are bare
  const HRESULT drawn = DrawOnEveryBuffer(log, [&] {
    // Both blits share the processor's settings, and the second uses the strip's stream for a button.
    if (scene.strip.width != 0) scene.processor.PlaceStream(PadScene::kStripStream, Bounds(scene.strip));
    // The order is fixed: the second blit reads what the first has just written.
    const HRESULT hr = BltButtons(scene.first, pressed_stream);
    return FAILED(hr) ? hr : BltButtons(scene.second, pressed_stream);
  });
  // A failed redraw may leave the erased button in a buffer, so the debt is restored and the next
  // Present tries again.
  if (FAILED(drawn)) scene.stale = was_stale;
  return drawn;
}

HRESULT QivGLYMDX11::BltButtons(const PadScene::Blit& blit, std::optional<UINT> pressed_stream) const {
  const VideoProcessor& processor = m_padScene->processor;
  // The places are set anew for each blit because the processor keeps its stream settings, and the
  // same stream number can carry another part in the other blit.
  processor.PlaceStream(0, m_padScene->client);
  processor.SetStreamAlpha(0, kOpaque);

  std::optional<UINT> dimmed_stream;
  for (int i = 0; i < PadScene::kButtonsPerBlit; ++i) {
    const int button = blit.first_button + i;
    const UINT stream = blit.first_button_stream + i;
    processor.PlaceStream(stream, ButtonPlace(button, m_padScene->button));
    // The pressed stream is numbered across the whole pad, whereas `stream` counts within this
    // blit, so the two are matched by way of the button's index. An empty optional equals no
    // number, and a button of the other blit matches none here.
    if (PadScene::kFirstButtonStream + button == pressed_stream) dimmed_stream = stream;
  }

  if (dimmed_stream) processor.SetStreamAlpha(*dimmed_stream, kPressedAlpha);
  // Counts the streams below the buttons as well. If the buttons start at stream 2 and there are
  // 5, the count is 7 and streams 0 to 6 are blended.
  const size_t stream_count = blit.first_button_stream + PadScene::kButtonsPerBlit;
  const HRESULT hr = processor.Blt(blit.output, std::span(blit.streams).first(stream_count));
  // Undone even after a failed blit. The processor would otherwise keep the setting and dim
  // whatever this stream shows next.
  if (dimmed_stream) processor.SetStreamAlpha(*dimmed_stream, kOpaque);
  return hr;
}

// Of the button whose origin is the rectangle's.
std::optional<UINT> QivGLYMDX11::GetBtnStreamIndex(const RECT& rect) {
  for (int button = 0; button < kPadButtonCount; ++button) {
    const QivPoint origin = g_IndependentBtnOrigins[button];
    // Only an exact match of the top left corner counts; the size of the rectangle is ignored.
    if (origin.x == rect.left && origin.y == rect.top) return PadScene::kFirstButtonStream + button;
  }
  // DrawMark passes this on as it is, so an unknown rectangle redraws the pad with nothing dimmed.
  return std::nullopt;
}

}  // namespace qiv
