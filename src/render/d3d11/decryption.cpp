// From the encrypted bytes, through a staging texture, into a protected one.

#include "render/d3d11/qiv_glym_dx11.h"
#include "render/d3d11/textures.h"
#include "render/picture_events.h"

namespace qiv {

HRESULT QivGLYMDX11::DecryptImage(const trace::Scope& scope, const EncryptedImage& image,
                                  const ImageLayout& layout, ComPtr<IUnknown>& /*surface*/) {
  const PixelSize size = SizeOf(*layout.image);
  trace::NoteImage(scope, layout.window, image, size);

  // This reference ends with the method. After that the input view in the image scene keeps the
  // texture alive, so the image can be redrawn without decrypting it again.
  Texture decrypted;
  if (const HRESULT hr = Decrypt(Log("DoDecryptionBlt"), &scope, image, size, decrypted); FAILED(hr)) {
    return hr;
  }
  return DoVideoProcessorBlt(decrypted.Get(), layout);
}

HRESULT QivGLYMDX11::DecryptPadPart(const EncryptedImage& image, const ImageLayout& layout, int part,
                                    IUnknown*& /*surface*/) {
  // No image means no change to this part: the call succeeds and the texture it had is kept.
  if (!layout.image) return S_OK;

  // A button of the previous pad must never stand in for this one: it shows another digit.
  m_pExTextures[part].Reset();
  if (!layout.button) return E_INVALIDARG;
  // The size comes from the button's layout. A failure leaves the slot empty, since it was reset
  // above and Decrypt writes it only on success.
  return Decrypt(Log("DoDecryptionBltEx"), nullptr, image, SizeOf(*layout.button), m_pExTextures[part]);
}

// `decrypted` is written only on success. Progress is traced when there is a scope.
HRESULT QivGLYMDX11::Decrypt(const OperationLog& log, const trace::Scope* scope, const EncryptedImage& image,
                             PixelSize size, Texture& decrypted) {
  // GetBackBuffer makes this view as its last object and StopPresenting drops it, so it tells
  // whether the device is ready for pictures.
  if (!m_pRenderTargetView) return E_UNEXPECTED;
  if (!Covers(image, size)) return E_INVALIDARG;

  Texture destination;
  const D3D11_TEXTURE2D_DESC description = ProtectedTexture(size, kImageFormat);
  HRESULT hr = m_pDevice->CreateTexture2D(&description, nullptr, &destination);
  if (FAILED(hr)) return log.Failed("CreateTexture2D1", hr);

  uint32_t pitch = 0;
  // The pitch must be known before the upload: the rows are laid out by it, and the encryption
  // pattern below is computed from it.
  hr = ProbePitch(log, size, pitch);
  if (FAILED(hr)) return hr;

  Texture source;
  hr = Upload(log, scope, image, size, pitch, source);
  if (FAILED(hr)) return hr;

  // DecryptionBlt takes the vector through a non-const pointer, so it is given a copy and the
  // caller's image stays as it was.
  std::optional<InitializationVector> iv = CopyOfVector(image);
  if (!iv) return E_POINTER;

  // The padding at the end of a row is not part of the encrypted image. With 400 row bytes in a
  // pitch of 512, for instance, 112 bytes of each row are padding.
  auto pattern = RowPattern<D3D11_ENCRYPTED_BLOCK_INFO>(size, pitch);
  // Without a content key the driver decrypts with the session key. The call returns nothing, so
  // S_OK below means that the blit was issued, not that the picture is right.
  m_pVideoContext->DecryptionBlt(m_pCryptoSession.Get(), source.Get(), destination.Get(), &pattern,
                                 /*key_size=*/0, /*key=*/nullptr, sizeof *iv, iv->data());
  decrypted = destination;
  return S_OK;
}

// The driver chooses the pitch of a texture, and tells it only of one that can be mapped.
HRESULT QivGLYMDX11::ProbePitch(const OperationLog& log, PixelSize size, uint32_t& pitch) {
  Texture probe;
  const D3D11_TEXTURE2D_DESC description = StagingTexture(size, kImageFormat);
  // A throwaway texture with the same description as the one Upload makes, so that its pitch holds
  // for that one too.
  HRESULT hr = m_pDevice->CreateTexture2D(&description, nullptr, &probe);
  if (FAILED(hr)) return log.Failed("CreateTexture2D2", hr);

  hr = GetStride(probe.Get(), pitch);
  // A pitch shorter than a row would make the rows overlap in the upload buffer. A failure of
  // GetStride is passed on as it is, whatever it left in `pitch`.
  return SUCCEEDED(hr) && pitch < size.RowBytes() ? E_FAIL : hr;
}

HRESULT QivGLYMDX11::Upload(const OperationLog& log, const trace::Scope* scope, const EncryptedImage& image,
                            PixelSize size, uint32_t pitch, Texture& staging) {
  const uint32_t alignment = m_ContentProtectionCaps.BlockAlignmentSize;
  // Widened before multiplying, so that a large picture cannot wrap the product.
  const uint64_t bytes = uint64_t{pitch} * size.height;
  // The whole buffer must be a multiple of the driver's block alignment. With an alignment of 16,
  // a pitch of 400 and 100 rows give 40000 bytes, which pass; 408 and 3 give 1224, which would
  // round up to 1232 and are refused.
  if (AlignUp(bytes, alignment) != bytes) {
    log.Print("Image width (possibly including padding) is not aligned!\n");
    return E_FAIL;
  }
  if (scope) {
    scope->Note(Message::DisplaySystemInfoDX11,
                trace::SystemInfoDX11(trace::SourceSize(image), static_cast<uint32_t>(bytes), alignment));
  }

  const AlignedBuffer buffer = AllocateImageBuffer(bytes, alignment);
  if (!buffer) return E_OUTOFMEMORY;
  SpreadRows(image, size, pitch, buffer.get());

  const D3D11_TEXTURE2D_DESC description = StagingTexture(size, kImageFormat);
  const D3D11_SUBRESOURCE_DATA data = {buffer.get(), pitch, static_cast<UINT>(bytes)};
  // CreateTexture2D copies the initial data, so the buffer may be freed on return.
  return log.Check("CreateTexture2D3", m_pDevice->CreateTexture2D(&description, &data, &staging));
}

HRESULT QivGLYMDX11::GetStride(ID3D11Texture2D* texture, uint32_t& pitch) {
  constexpr OperationLog log = Log("GetStride");
  const trace::Scope scope(Function::QivGLYMDX11_GetStride, trace::GetStrideEnter(texture));
  return scope.Run(trace::HResultExit, [&] {
    ComPtr<IDXGISurface> surface;
    HRESULT hr = texture->QueryInterface(IID_PPV_ARGS(&surface));
    if (FAILED(hr)) return log.Failed("QueryInterface", hr);

    DXGI_MAPPED_RECT mapped{};
    hr = surface->Map(&mapped, DXGI_MAP_READ);
    if (FAILED(hr)) return log.Failed("Map", hr);

    // Read while the surface is still mapped. If Unmap then fails, the result is a failure
    // although `pitch` has been set.
    pitch = mapped.Pitch;
    return log.Check("Unmap", surface->Unmap());
  });
}

}  // namespace qiv
