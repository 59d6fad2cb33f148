// A whole image on the flip chain, its click mark, and the background.

#include <algorithm>
#include <new>

#include "render/d3d11/qiv_glym_dx11.h"
#include "render/d3d11/textures.h"
#include "render/picture_events.h"

namespace qiv {
namespace {

// Half transparent, and the opposite of the button's colour.
uint32_t MarkPixel(COLORREF button_color) {
  constexpr uint32_t kAlpha = 0x80;
  // COLORREF keeps red in its lowest byte, the pixel keeps blue there. 0x00FF8040 inverts to
  // 0xFF007FBF, that is red BF, green 7F and blue 00, and becomes the pixel 0x80BF7F00. The
  // inverted top byte is not used.
  const COLORREF inverse = ~button_color;
  return kAlpha << 24 | GetRValue(inverse) << 16 | GetGValue(inverse) << 8 | GetBValue(inverse);
}

// An image without buttons may name any size for them, but a texture can be neither empty nor huge. The mark
// is of one colour and is stretched to its place, so it looks the same.
PixelSize MarkSize(const QivImgButton& button) {
  constexpr uint32_t kMaxSide = 1024;
  // A button of 0 by 5000, for example, gets a mark of 1 by 1024.
  return {std::clamp<uint32_t>(button.width, 1, kMaxSide), std::clamp<uint32_t>(button.height, 1, kMaxSide)};
}

}  // namespace

// Replaces whatever scene there was, builds the new one and shows it without the mark. The scene
// outlives the call, so that a click can be drawn and erased without decrypting again.
HRESULT QivGLYMDX11::DoVideoProcessorBlt(ID3D11Texture2D* decrypted, const ImageLayout& layout) {
  const trace::Scope scope(Function::QivGLYMDX11_DoVideoProcessorBlt);
  return scope.Run(trace::HResultExit, [&] {
    if (!layout.image || !layout.window || !layout.button) {
      // The entry is traced from inside because the full record reads through the three pointers,
      // which have to be tested first.
      scope.Enter(trace::NullPointerPassed());
      return E_INVALIDARG;
    }
    scope.Enter(trace::VideoProcessorBltEnter(trace::Fields(*layout.image), decrypted, layout.scale_to_window,
                                              trace::Fields(*layout.window), trace::Fields(*layout.button)));
    ForgetScene();
    HRESULT hr = BuildImageScene(scope, decrypted, layout, m_imageScene.emplace());
    if (SUCCEEDED(hr)) hr = VPBltAndDisplayImage(ImageScene::kWithoutMark);
    // A scene that could not be shown is dropped, and a later click gets E_UNEXPECTED.
    if (FAILED(hr)) ForgetScene();
    return hr;
  });
}

HRESULT QivGLYMDX11::BuildImageScene(const trace::Scope& scope, ID3D11Texture2D* decrypted,
                                     const ImageLayout& layout, ImageScene& scene) {
  constexpr OperationLog log = Log("DoVideoProcessorBlt");
  VideoProcessor& processor = scene.processor;
  HRESULT hr = processor.Create(log, m_pVideoDevice.Get(), m_pVideoContext.Get(), SizeOf(*layout.image));
  if (FAILED(hr)) return hr;

  // Left to itself, the processor stretches a stream over the whole output.
  if (!layout.scale_to_window) {
    processor.SetTargetRect(*layout.window);
    // The image keeps its own size in the middle of the window, and the background colour fills
    // the rest of the target.
    processor.PlaceStream(ImageScene::kImageStream, GetDestRectCentered(*layout.image, *layout.window));
    processor.SetBackgroundColor(BackgroundColor());
  }

  Texture mark;
  const PixelSize mark_size = MarkSize(*layout.button);
  // Made now, although it is not yet shown: a later click then only has to place the stream.
  hr = CreatePlain2DTexture(mark_size, layout.button->color, mark);
  if (FAILED(hr)) return hr;
  scope.Note(Message::DisplayTextureInfo,
             trace::TextureInfo(mark_size.height, mark_size.width, mark_size.width * kBytesPerPixel));

  hr = processor.CreateInputView(mark.Get(), scene.streams[ImageScene::kMarkStream]);
  if (FAILED(hr)) return log.Failed("CreateVideoProcessorInputView1", hr);

  hr = processor.CreateInputView(decrypted, scene.streams[ImageScene::kImageStream]);
  if (FAILED(hr)) return log.Failed("CreateVideoProcessorInputView2", hr);

  return log.Check("CreateVideoProcessorOutputView",
                   processor.CreateOutputView(m_pBackBuffer.Get(), scene.back_buffer));
}

HRESULT QivGLYMDX11::CreatePlain2DTexture(PixelSize size, COLORREF color, Texture& texture) {
  const size_t count = size_t{size.width} * size.height;
  // The non-throwing form lets a lack of memory come back as an HRESULT.
  const std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count]);
  if (!pixels) return E_OUTOFMEMORY;
  std::fill_n(pixels.get(), count, MarkPixel(color));

  const UINT pitch = size.width * kBytesPerPixel;
  const D3D11_TEXTURE2D_DESC description = OpenTexture(size, kCanvasFormat);
  const D3D11_SUBRESOURCE_DATA data = {pixels.get(), pitch, pitch * size.height};
  // The pixels are copied into the texture during the call, so they may be freed on return.
  return Log("CreatePlain2DTexture")
      .Check("CreateTexture2D", m_pDevice->CreateTexture2D(&description, &data, &texture));
}

// Draws the first `stream_count` streams of the scene on every buffer. The mark is shown or left
// out by this count alone, so its stream must come after the image's.
HRESULT QivGLYMDX11::VPBltAndDisplayImage(UINT stream_count) {
  constexpr OperationLog log = Log("VPBltAndDisplayImage");
  const trace::Scope scope(Function::QivGLYMDX11_VPBltAndDisplayImage, trace::VPBltEnter(stream_count));
  return scope.Run(trace::HResultExit, [&] {
    if (!m_imageScene) return E_UNEXPECTED;

    const ImageScene& scene = *m_imageScene;
    return DrawOnEveryBuffer(log, [&] {
      return scene.processor.Blt(scene.back_buffer, std::span(scene.streams).first(stream_count));
    });
  });
}

HRESULT QivGLYMDX11::Present(const Picture& /*picture*/) {
  if (!m_pSwapChain) return E_UNEXPECTED;
  // A stale pad may still show an erased button in one of its buffers. It is redrawn, which also
  // presents it, instead of presenting the buffer as it stands.
  if (m_padScene && m_padScene->stale) return VPBltAndDisplayIndependentBtns(std::nullopt);

  const HRESULT hr = Log("RenderBackBuffer").Check("Present", m_pSwapChain->Present(0, 0));
  // The caption is drawn only over a picture that was really presented.
  if (SUCCEEDED(hr)) DrawCaption();
  return hr;
}

// Goes on after a failed present, so that no buffer is left with the image if that can be helped.
HRESULT QivGLYMDX11::ClearBackBuffer(COLORREF color) {
  if (!m_pRenderTargetView) return E_UNEXPECTED;

  HRESULT result = S_OK;
  for (UINT buffer = 0; buffer < kBufferCount; ++buffer) {
    m_pContext->ClearRenderTargetView(m_pRenderTargetView.Get(), ColorFractions(color).data());
    // Presenting moves on to the next buffer for the following clear. Only the first failure is
    // kept: if the first present fails and the second succeeds, the first one's error is returned.
    if (const HRESULT hr = PresentBackBuffer(); FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  return result;
}

void QivGLYMDX11::ReportFailedRefresh(HRESULT hr) const {
  Log("RefreshBackground").Failed("Present", hr);
}

// The mark was made with the image, so only its rectangle counts here.
HRESULT QivGLYMDX11::DrawMark(HWND window, const ClickMark& mark) {
  if (!mark.rect) return E_INVALIDARG;
  // In the pad a click dims the button's own stream, so no mark is laid over it.
  if (GetIndependentBtns()) return VPBltAndDisplayIndependentBtns(GetBtnStreamIndex(*mark.rect));

  const trace::Scope scope(Function::QivGLYMDX11_DrawClickEffect, trace::MarkEnter(window, mark));
  // Without a scene there is nothing to place, and the draw below answers E_UNEXPECTED.
  if (m_imageScene) {
    m_imageScene->processor.PlaceStream(ImageScene::kMarkStream, *mark.rect);
    m_imageScene->processor.SetStreamAlpha(ImageScene::kMarkStream, kPressedAlpha);
  }
  const HRESULT hr = VPBltAndDisplayImage(ImageScene::kWithMark);
  scope.Exit(trace::DrawClickExit());
  return hr;
}

// The mark's stream keeps its place and alpha in the processor; it vanishes because the redraw
// leaves it out.
HRESULT QivGLYMDX11::EraseMark(const RenderedImage& /*image*/) {
  return GetIndependentBtns() ? VPBltAndDisplayIndependentBtns(std::nullopt)
                              : VPBltAndDisplayImage(ImageScene::kWithoutMark);
}

// Releases the processors and views of both kinds of scene. The pad's decrypted textures are kept,
// and ComposePad relies on this: it calls here before building its scene from them.
void QivGLYMDX11::ForgetScene() {
  m_imageScene.reset();
  m_padScene.reset();
}

}  // namespace qiv
