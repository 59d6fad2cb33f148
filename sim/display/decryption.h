// The decryption blit of both Direct3D versions.
#pragma once

#include <optional>
#include <span>

#include "sim/display/image.h"
#include "sim/driver/crypto_session.h"

namespace sim {

struct BlockInfo {
  UINT encrypted_at_beginning;
  UINT skip_pattern;
  UINT encrypt_pattern;
};

template <typename Record>
std::optional<BlockInfo> BlockInfoOf(const Record* record) {
  if (!record) return std::nullopt;
  return BlockInfo{record->NumEncryptedBytesAtBeginning, record->NumBytesInSkipPattern,
                   record->NumBytesInEncryptPattern};
}

// The rows of the picture are one stream of cipher text. With block info they lie in `source` at the target's
// pitch, and the info must describe just that: a row, then its padding. Without, they follow one another.
HRESULT DecryptInto(Image& target, const driver::CryptoSession& session, std::span<const uint8_t> source,
                    const std::optional<BlockInfo>& blocks, const void* iv);

}  // namespace sim
