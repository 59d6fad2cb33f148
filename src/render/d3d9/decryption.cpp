// From the encrypted bytes, through a surface in system memory, into a restricted one.

#include <algorithm>

#include "render/d3d9/qiv_glym_dx9.h"
#include "render/picture_events.h"

namespace qiv {

HRESULT QivGLYMDX9::DecryptImage(const trace::Scope& scope, const EncryptedImage& image,
                                 const ImageLayout& layout, ComPtr<IUnknown>& surface) {
  const PixelSize size = SizeOf(*layout.image);
  trace::NoteImage(scope, layout.image, image, size);

  Surface destination;
  HRESULT hr = CreateDestination(Log("DoDecryptionBlt"), image, size, destination);
  if (FAILED(hr)) return hr;

  uint32_t pitch = 0;
  hr = GetStride(destination.Get(), pitch);
  if (FAILED(hr)) {
    scope.Note(Message::DecryptDstGetStrideCallFailed, trace::StrideFailed());
    return hr;
  }
  scope.Note(Message::DxDstPitchInfo, trace::DestinationPitch(pitch, pitch * size.height));

  hr = DecryptRows(scope, image, size, pitch, destination.Get());
  if (FAILED(hr)) return hr;

  // The picture that the window shows gives way at once, and this one appears when it is presented.
  hr = FillBackground(nullptr, BackgroundColor());
  if (FAILED(hr)) return hr;
  surface = destination;
  return hr;
}

// Spreads the rows to the destination's pitch first.
HRESULT QivGLYMDX9::DecryptRows(const trace::Scope& scope, const EncryptedImage& image, PixelSize size,
                                uint32_t pitch, IDirect3DSurface9* destination) {
  constexpr OperationLog log = Log("DoDecryptionBlt");
  if (pitch < size.RowBytes()) return E_FAIL;

  const uint32_t block_alignment = m_ContentProtectionCaps.BlockAlignmentSize;
  const uint64_t bytes = AlignUp(uint64_t{pitch} * size.height, block_alignment);
  scope.Note(Message::DisplaySystemInfoDX9,
             trace::SystemInfoDX9(trace::SourceSize(image), static_cast<uint32_t>(bytes),
                                  GetBufferAlignment(), block_alignment));

  Source source{AllocateImageBuffer(bytes, GetBufferAlignment()), bytes};
  if (!source.buffer) return E_OUTOFMEMORY;
  SpreadRows(image, size, pitch, source.buffer.get());

  if (const HRESULT hr = CreateSourceSurface(log, size, source); FAILED(hr)) {
    if (source.surface) scope.Note(Message::EncryptedSourceGetStrideCallFailed, trace::StrideFailed());
    return hr;
  }
  scope.Note(Message::SrcPitchInfo, trace::SourcePitch(source.pitch, source.pitch * size.height));

  auto pattern = RowPattern<D3DENCRYPTED_BLOCK_INFO>(size, pitch);
  return Decrypt(log, image, source, bytes, &pattern, destination);
}

// A part goes to the hardware as it came, with no gaps between its rows.
HRESULT QivGLYMDX9::DecryptPadPart(const EncryptedImage& image, const ImageLayout& layout, int part,
                                   IUnknown*& surface) {
  constexpr OperationLog log = Log("DoDecryptionBltEx");
  // A button of the previous pad must never stand in for this one: it shows another digit.
  m_pExSurfaces[part].Reset();
  if (!layout.image) return E_FAIL;

  const PixelSize size = SizeOf(*layout.image);
  Surface destination;
  if (const HRESULT hr = CreateDestination(log, image, size, destination); FAILED(hr)) return hr;

  uint32_t pitch = 0;
  if (const HRESULT hr = GetStride(destination.Get(), pitch); FAILED(hr)) return hr;

  // The driver may give the source the same pitch, and the buffer must hold all of that surface.
  const uint64_t bytes = AlignUp(image.bytes.size(), m_ContentProtectionCaps.BlockAlignmentSize);
  const uint64_t capacity = std::max(bytes, uint64_t{pitch} * size.height);
  Source source{AllocateImageBuffer(capacity, GetBufferAlignment()), capacity};
  if (!source.buffer) return E_OUTOFMEMORY;
  std::copy_n(image.bytes.data(), image.bytes.size() / kBytesPerPixel * kBytesPerPixel, source.buffer.get());

  if (const HRESULT hr = CreateSourceSurface(log, size, source); FAILED(hr)) return hr;
  if (const HRESULT hr = Decrypt(log, image, source, bytes, nullptr, destination.Get()); FAILED(hr)) {
    return hr;
  }

  m_pExSurfaces[part] = destination;
  surface = destination.Get();
  return S_OK;
}

HRESULT QivGLYMDX9::CreateDestination(const OperationLog& log, const EncryptedImage& image, PixelSize size,
                                      Surface& surface) {
  if (!m_pCryptoSession) return E_UNEXPECTED;
  if (!Covers(image, size)) return E_INVALIDARG;

  return log.Check("CreateOffscreenPlainSurfaceEx1",
                   m_pDevice->CreateOffscreenPlainSurfaceEx(size.width, size.height, kFormat, D3DPOOL_DEFAULT,
                                                            &surface, nullptr, D3DUSAGE_RESTRICTED_CONTENT));
}

HRESULT QivGLYMDX9::CreateSourceSurface(const OperationLog& log, PixelSize size, Source& source) {
  // In the system pool, the "shared handle" is the memory that the surface is to use.
  HANDLE memory = source.buffer.get();
  HRESULT hr = m_pDevice->CreateOffscreenPlainSurfaceEx(size.width, size.height, kFormat, D3DPOOL_SYSTEMMEM,
                                                        &source.surface, &memory, /*usage=*/0);
  if (FAILED(hr)) return log.Failed("CreateOffscreenPlainSurfaceEx2", hr);

  hr = GetStride(source.surface.Get(), source.pitch);
  const bool overruns_buffer = uint64_t{source.pitch} * size.height > source.capacity;
  return SUCCEEDED(hr) && overruns_buffer ? E_FAIL : hr;
}

HRESULT QivGLYMDX9::Decrypt(const OperationLog& log, const EncryptedImage& image, const Source& source,
                            uint64_t bytes, D3DENCRYPTED_BLOCK_INFO* pattern,
                            IDirect3DSurface9* destination) {
  std::optional<InitializationVector> iv = CopyOfVector(image);
  if (!iv) return E_POINTER;

  return log.Check("DecryptionBlt", m_pCryptoSession->DecryptionBlt(source.surface.Get(), destination,
                                                                    static_cast<UINT>(bytes), pattern,
                                                                    /*content_key=*/nullptr, iv->data()));
}

HRESULT QivGLYMDX9::GetStride(IDirect3DSurface9* surface, uint32_t& pitch) {
  constexpr OperationLog log = Log("GetStride");
  const trace::Scope scope(Function::QivGLYMDX9_GetStride, trace::GetStrideEnter(surface));
  D3DLOCKED_RECT locked{};
  HRESULT hr = log.Check("LockRect", surface->LockRect(&locked, nullptr, 0));
  if (SUCCEEDED(hr)) hr = log.Check("UnlockRect", surface->UnlockRect());
  if (SUCCEEDED(hr)) pitch = locked.Pitch;
  scope.Exit(trace::GetStrideExit(pitch));
  return hr;
}

}  // namespace qiv
