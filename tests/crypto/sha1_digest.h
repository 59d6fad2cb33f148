// A whole SHA-1 around the library's compression function, since the published vectors are all for padded
// messages.
#pragma once

#include "crypto/number.h"
#include "crypto/sha1.h"
#include "support/hex.h"
#include "util/bytes.h"

namespace qiv::test {

inline Bytes Sha1Digest(Bytes message) {
  const uint64_t bits = 8 * message.size();
  message.push_back(0x80);
  message.resize(RoundUp(message.size() + sizeof bits, kSha1BlockSize));
  StoreBigEndian(&message[message.size() - sizeof bits], bits);

  auto state = kSha1InitialState;
  Sha1ProcessBlocks(state.data(), message.data(), Length(message));
  Bytes digest(sizeof state);
  ByteWriter writer(digest);
  for (const uint32_t word : state) writer.U32(word);
  return digest;
}

}  // namespace qiv::test
