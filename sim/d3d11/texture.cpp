/*
 * Implements textures as a description paired with an Image that holds the pixels. New validates
 * the description, makes the image, loads any initial data and only then creates the object; a
 * swap chain skips New and passes its own image to the constructor. Map and Unmap give the CPU
 * access to staging textures and keep m_mapped in step, so that the two must alternate.
 */
#include "sim/d3d11/texture.h"

#include <utility>

namespace sim::d3d11 {
namespace {

bool IsProtected(const D3D11_TEXTURE2D_DESC& desc) {
  return (desc.MiscFlags & D3D11_RESOURCE_MISC_HW_PROTECTED) != 0;
}

// What is wrong with a description; null when nothing is.
const char* FlawOf(const D3D11_TEXTURE2D_DESC& desc) {
  if (!Image::IsValidSize(desc.Width, desc.Height)) return "a texture is empty or too large";
  if (!IsKnownFormat(desc.Format)) return "a texture has an unknown format";
  if (desc.MipLevels != 1 || desc.ArraySize != 1) return "a texture has not exactly one level and slice";
  if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) return "a texture has not one plain sample";
  // This comes before the split by usage, so it binds default and staging textures alike. As a
  // staging texture needs CPU access, it can never be a protected one.
  if (IsProtected(desc) && desc.CPUAccessFlags != 0) return "a protected texture has CPU access";
  // Default textures are done here; their bind flags are not judged. Everything below concerns
  // staging.
  if (desc.Usage == D3D11_USAGE_DEFAULT) return nullptr;

  if (desc.Usage != D3D11_USAGE_STAGING) return "a texture is neither of default usage nor for staging";
  if (desc.BindFlags != 0) return "a staging texture has bind flags";
  if (desc.CPUAccessFlags == 0) return "a staging texture has no CPU access";
  return nullptr;
}

bool Covers(const D3D11_SUBRESOURCE_DATA& data, const Image& image) {
  // The last row needs only its pixels, not the full pitch: 3 rows of 16 bytes at a pitch of 20
  // take 20 * 2 + 16 = 56 bytes. Widening the pitch first keeps the product out of 32-bit
  // arithmetic, and the height is at least 1 because empty sizes were refused earlier.
  const size_t size = size_t{data.SysMemPitch} * (image.height() - 1) + image.row_size();
  // A pitch shorter than a row would make rows overlap, so it fails however much memory is
  // readable.
  return data.SysMemPitch >= image.row_size() && CanRead(data.pSysMem, size);
}

}  // namespace

bool IsKnownFormat(DXGI_FORMAT format) {
  return format == DXGI_FORMAT_B8G8R8A8_UNORM || format == DXGI_FORMAT_B8G8R8X8_UNORM;
}

HRESULT Texture::New(ComObject& device, const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* data,
                     ID3D11Texture2D** texture) {
  *texture = nullptr;
  if (const char* flaw = FlawOf(desc)) return Refuse(flaw, E_INVALIDARG);

  const Image::Traits traits{.has_alpha = desc.Format == DXGI_FORMAT_B8G8R8A8_UNORM,
                             .is_protected = IsProtected(desc)};
  // The image is made even before the initial data is checked, because Covers takes the row size
  // and height from it.
  const auto image = std::make_shared<Image>(desc.Width, desc.Height, traits);
  if (!data) return Create<Texture>(texture, device, desc, image);

  if (!Covers(*data, *image)) return Refuse("the initial data is smaller than its texture", E_INVALIDARG);
  image->Load(data->pSysMem, data->SysMemPitch);
  // The address is stored only as a record of the source; the pixels were loaded above.
  return Create<Texture>(texture, device, desc, image, data->pSysMem);
}

Texture::Texture(ComObject& device, const D3D11_TEXTURE2D_DESC& desc, std::shared_ptr<Image> image,
                 const void* initial_data)
    : DeviceChild(device), m_desc(desc), m_image(std::move(image)), m_initialData(initial_data) {
  Answer<ID3D11Texture2D>(IID_ID3D11Texture2D);
  // The base interface is answered with the ID3D11Texture2D pointer, which is valid because that
  // interface derives from ID3D11Resource.
  Answer<ID3D11Texture2D>(IID_ID3D11Resource);
  Answer<IDXGISurface>(IID_IDXGISurface);
  Serve<&ID3D11Texture2DVtbl::GetDesc, &Texture::GetDesc>();
  Serve<&IDXGISurfaceVtbl::Map, &Texture::Map>();
  Serve<&IDXGISurfaceVtbl::Unmap, &Texture::Unmap>();
}

HRESULT Texture::Map(DXGI_MAPPED_RECT* mapped, UINT flags) {
  *mapped = {};
  // Translates the map flags into the CPU access they need. For a texture with read access only, a
  // map for reading and writing leaves the write bit over in the test below and is refused. Flags
  // that ask for neither give 0, which is refused too.
  const UINT needed = (flags & DXGI_MAP_READ ? D3D11_CPU_ACCESS_READ : 0) |
                      (flags & DXGI_MAP_WRITE ? D3D11_CPU_ACCESS_WRITE : 0);
  if (m_desc.Usage != D3D11_USAGE_STAGING || needed == 0 || (needed & ~m_desc.CPUAccessFlags) != 0) {
    return Refuse("a texture was mapped in a way that it does not allow", E_INVALIDARG);
  }
  // The exchange tests and sets in one step. It follows the access check so that a refused map
  // does not leave the texture marked as mapped; after a second map it stays marked, and a single
  // Unmap ends it.
  if (std::exchange(m_mapped, true)) return Refuse("a texture was mapped twice", DXGI_ERROR_INVALID_CALL);
  *mapped = {static_cast<INT>(m_image->pitch()), static_cast<BYTE*>(m_image->MapForCpu())};
  return S_OK;
}

HRESULT Texture::Unmap() {
  // The flag is false afterwards either way, so an unmatched call changes nothing.
  if (!std::exchange(m_mapped, false)) return Refuse("an unmapped texture was unmapped", E_INVALIDARG);
  return S_OK;
}

}  // namespace sim::d3d11
