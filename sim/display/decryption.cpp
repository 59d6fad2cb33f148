/*
 * Decrypts a picture from a caller's buffer into an image. DecryptInto checks the layout and the
 * size, gathers the rows without padding, decrypts them in place and loads them into the target,
 * which stays untouched if any earlier step fails.
 */
#include "sim/display/decryption.h"

#include <algorithm>

#include "sim/display/device_child.h"

namespace sim {
namespace {

// For a width of 100 pixels the row is 400 bytes and the pitch 448, so the skip must be 48.
bool DescribesRows(const BlockInfo& blocks, const Image& image) {
  return blocks.encrypted_at_beginning == image.row_size() &&
         blocks.skip_pattern == image.pitch() - image.row_size() && blocks.encrypt_pattern == 0;
}

VideoMemory GatherRows(std::span<const uint8_t> source, size_t stride, const Image& shape) {
  VideoMemory rows(size_t{shape.row_size()} * shape.height());
  for (size_t y = 0; y < shape.height(); ++y) {
    std::copy_n(&source[y * stride], shape.row_size(), &rows.bytes()[y * shape.row_size()]);
  }
  return rows;
}

}  // namespace

HRESULT DecryptInto(Image& target, const driver::CryptoSession& session, std::span<const uint8_t> source,
                    const std::optional<BlockInfo>& blocks, const void* iv) {
  if (blocks && !DescribesRows(*blocks, target)) {
    return Refuse("the block info does not describe the rows of the destination", E_INVALIDARG);
  }
  const size_t stride = blocks ? target.pitch() : target.row_size();
  // With block info, the padding after the last row must be present too.
  if (source.size() < stride * target.height()) {
    return Refuse("the encrypted data is smaller than the destination", E_INVALIDARG);
  }

  VideoMemory rows = GatherRows(source, stride, target);
  if (const HRESULT hr = session.Decrypt(iv, rows.bytes(), rows.bytes()); FAILED(hr)) return hr;
  target.Load(rows.words(), target.row_size());
  target.ReceiveSecret();
  return S_OK;
}

}  // namespace sim
