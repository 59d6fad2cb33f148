/*
 * Applies the AES block cipher to longer buffers in ECB, CBC and CTR mode. Each entry point takes
 * an initialised context, which it only reads, and picks the cipher direction and schedule from
 * it. ECB and CBC process whole blocks and leave any shorter tail of the output unwritten, still
 * returning CRYPTO_OK, whereas CTR takes any length. CTR writes the advanced counter back for a
 * following call; CBC leaves the caller's IV as it was.
 */
#include "crypto/aes_modes.h"

#include <array>
#include <cstring>

#include "crypto/byte_strings.h"
#include "util/bytes.h"

namespace qiv {
namespace {

using Block = std::array<uint8_t, kAesBlockSize>;

// One direction of a context's cipher.
struct BlockCipher {
  AesBlockFunction function;
  uint32_t rounds;
  // Points into the context, which must outlive this object.
  const uint32_t* schedule;

  void operator()(const uint8_t* in, uint8_t* out) const { function(in, out, rounds, schedule); }
};

BlockCipher Encryption(const AesContext& aes) {
  // A context without a function of its own falls back to the table-based cipher.
  return {aes.encrypt_block ? aes.encrypt_block : AesEncryptBlock, aes.rounds, aes.encryption_schedule};
}

BlockCipher Decryption(const AesContext& aes) {
  return {aes.decrypt_block ? aes.decrypt_block : AesDecryptBlock, aes.rounds, aes.decryption_schedule};
}

int WholeBlockBytes(int length) {
  // For example, 37 gives 32, and anything from 0 to 15 gives 0.
  return length - length % kAesBlockSize;
}

Block LoadBlock(const uint8_t* bytes) {
  Block block;
  std::memcpy(block.data(), bytes, block.size());
  return block;
}

void AesXorBlock(const uint8_t* a, const Block& b, uint8_t* out) {
  // The result is built in a local block before it is written, so `out` may be either input. CBC
  // encryption passes its chain as both `b` and `out`.
  Block block = LoadBlock(a);
  for (size_t i = 0; i < block.size(); ++i) block[i] ^= b[i];
  std::memcpy(out, block.data(), block.size());
}

CryptoStatus AesProcessEcb(const uint8_t* src, uint8_t* dst, int length, BlockCipher cipher) {
  for (int at = 0; at < WholeBlockBytes(length); at += kAesBlockSize) cipher(src + at, dst + at);
  return CRYPTO_OK;
}

// A counter block as a 128-bit number.
struct Counter {
  __extension__ using Value = unsigned __int128;

  static Value Load(const uint8_t* block) {
    // Big-endian order makes the last byte of the block the lowest, so a carry runs from byte 15
    // towards byte 0.
    return Value{LoadBigEndian<uint64_t>(block)} << 64 | LoadBigEndian<uint64_t>(block + 8);
  }
  static void Store(uint8_t* block, Value value) {
    StoreBigEndian(block, static_cast<uint64_t>(value >> 64));
    StoreBigEndian(block + 8, static_cast<uint64_t>(value));
  }
};

Counter::Value AesCtrIncrement(Counter::Value counter, uint32_t counter_bits) {
  // `counter_bits` must be 1 to 128, as 0 would shift by the full width of the type, which is
  // undefined. With 32, the mask covers the low 32 bits: 0xFFFFFFFF there wraps to 0 and the upper
  // 96 bits stay.
  const Counter::Value field = ~Counter::Value{0} >> (8 * kAesBlockSize - counter_bits);
  return (counter & ~field) | ((counter + 1) & field);
}

CryptoStatus AesProcessCtr(const uint8_t* src, uint8_t* dst, int length, const AesContext& aes,
                           uint8_t* counter_block, uint32_t counter_bits) {
  const BlockCipher encrypt = Encryption(aes);
  Counter::Value counter = Counter::Load(counter_block);
  // Encrypts the counter as it stands and then advances it, so the first block uses the value the
  // caller passed in.
  const auto next_key_stream = [&] {
    Block block;
    Counter::Store(block.data(), counter);
    encrypt(block.data(), block.data());
    counter = AesCtrIncrement(counter, counter_bits);
    return block;
  };

  const int whole = WholeBlockBytes(length);
  for (int at = 0; at < whole; at += kAesBlockSize) AesXorBlock(src + at, next_key_stream(), dst + at);
  // The tail uses up a whole key stream block. A call with 20 bytes advances the counter by two
  // and drops the last 12 bytes of key stream, so a message split over several calls must be cut
  // at multiples of 16.
  if (length > whole) BytesXor(src + whole, next_key_stream().data(), dst + whole, length - whole);
  Counter::Store(counter_block, counter);
  return CRYPTO_OK;
}

}  // namespace

CryptoStatus AesEncryptEcb(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint32_t) {
  return AesProcessEcb(src, dst, length, Encryption(*aes));
}

CryptoStatus AesDecryptEcb(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint32_t) {
  // Decryption needs its own schedule as well as its own function; Decryption pairs the two.
  return AesProcessEcb(src, dst, length, Decryption(*aes));
}

CryptoStatus AesEncryptCbc(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           const uint8_t* iv, uint32_t) {
  const BlockCipher encrypt = Encryption(*aes);
  Block chain = LoadBlock(iv);
  for (int at = 0; at < WholeBlockBytes(length); at += kAesBlockSize) {
    AesXorBlock(src + at, chain, chain.data());
    encrypt(chain.data(), dst + at);
    // The ciphertext just written is mixed into the next block, so the blocks must be encrypted in
    // order.
    chain = LoadBlock(dst + at);
  }
  return CRYPTO_OK;
}

CryptoStatus AesDecryptCbc(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           const uint8_t* iv, uint32_t) {
  const BlockCipher decrypt = Decryption(*aes);
  Block chain = LoadBlock(iv);
  for (int at = 0; at < WholeBlockBytes(length); at += kAesBlockSize) {
    const Block cipher_block = LoadBlock(src + at);  // outlives decryption in place
    decrypt(cipher_block.data(), dst + at);
    // The chain still holds the previous ciphertext block, or the IV for the first one, and may
    // move on only after this.
    AesXorBlock(dst + at, chain, dst + at);
    chain = cipher_block;
  }
  return CRYPTO_OK;
}

CryptoStatus AesEncryptCtr(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint8_t* counter, uint32_t counter_bits) {
  return AesProcessCtr(src, dst, length, *aes, counter, counter_bits);
}

CryptoStatus AesDecryptCtr(const uint8_t* src, uint8_t* dst, int length, Context<const AesContext> aes,
                           uint8_t* counter, uint32_t counter_bits) {
  // XOR with the same key stream undoes itself, so decryption also runs the cipher in its
  // encrypting direction.
  return AesProcessCtr(src, dst, length, *aes, counter, counter_bits);
}

}  // namespace qiv
