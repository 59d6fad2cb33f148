#include "crypto/sha256.h"

#include <algorithm>
#include <bit>

#include "crypto/byte_strings.h"
#include "util/bytes.h"

namespace qiv {
namespace {

using State = decltype(Sha256Context::state);

constexpr int kRounds = 64;
constexpr int kBlockWords = 16;

constexpr bool IsPrime(uint32_t n) {
  for (uint32_t divisor = 2; divisor * divisor <= n; ++divisor) {
    if (n % divisor == 0) return false;
  }
  return true;
}

// The first 32 bits of the fraction of the square or cube root of a number below 512.
constexpr uint32_t RootFraction(uint32_t n, int degree) {
  __extension__ using Wide = unsigned __int128;
  uint64_t root = 0;
  for (int bit = 36; bit >= 0; --bit) {
    const uint64_t candidate = root | uint64_t{1} << bit;
    Wide power = 1;
    for (int i = 0; i < degree; ++i) power *= candidate;
    if (power <= Wide{n} << 32 * degree) root = candidate;
  }
  return static_cast<uint32_t>(root);
}

template <size_t N>
constexpr std::array<uint32_t, N> RootsOfFirstPrimes(int degree) {
  std::array<uint32_t, N> roots{};
  for (uint32_t n = 2, found = 0; found < N; ++n) {
    if (IsPrime(n)) roots[found++] = RootFraction(n, degree);
  }
  return roots;
}

constexpr State kInitialState = RootsOfFirstPrimes<8>(2);
constexpr auto kRoundConstants = RootsOfFirstPrimes<kRounds>(3);

constexpr uint32_t Choose(uint32_t x, uint32_t y, uint32_t z) {
  return z ^ (x & (y ^ z));
}

constexpr uint32_t Majority(uint32_t x, uint32_t y, uint32_t z) {
  return y ^ ((x ^ y) & (y ^ z));
}

constexpr uint32_t BigSigma0(uint32_t x) {
  return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22);
}

constexpr uint32_t BigSigma1(uint32_t x) {
  return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25);
}

constexpr uint32_t SmallSigma0(uint32_t x) {
  return std::rotr(x, 7) ^ std::rotr(x, 18) ^ x >> 3;
}

constexpr uint32_t SmallSigma1(uint32_t x) {
  return std::rotr(x, 17) ^ std::rotr(x, 19) ^ x >> 10;
}

void Sha256CompressBlock(const uint8_t* block, State& state) {
  uint32_t w[kRounds];
  auto [a, b, c, d, e, f, g, h] = state;
#pragma GCC unroll 64
  for (int t = 0; t < kRounds; ++t) {
    w[t] = t < kBlockWords ? LoadBigEndian<uint32_t>(block + 4 * t)
                           : SmallSigma1(w[t - 2]) + w[t - 7] + SmallSigma0(w[t - 15]) + w[t - 16];
    const uint32_t t1 = h + kRoundConstants[t] + w[t] + Choose(e, f, g) + BigSigma1(e);
    const uint32_t t2 = BigSigma0(a) + Majority(a, b, c);
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }

  const State result = {a, b, c, d, e, f, g, h};
  for (size_t i = 0; i < state.size(); ++i) state[i] += result[i];
}

void Sha256ProcessBlocks(State& state, const uint8_t* data, int length) {
  for (int at = 0; at < length; at += kSha256BlockSize) Sha256CompressBlock(data + at, state);
}

void Sha256ResetState(Sha256Context& sha) {
  sha.buffered = 0;
  sha.bit_length = 0;
  sha.state = kInitialState;
}

// Pads a copy, so the message can go on.
void Sha256Finish(uint8_t* digest, const Sha256Context& sha) {
  constexpr int kLengthOffset = kSha256BlockSize - sizeof sha.bit_length;
  constexpr uint8_t kEndMark = 0x80;

  State state = sha.state;
  std::array<uint8_t, kSha256BlockSize> block{};
  BytesCopy(sha.block.data(), block.data(), sha.buffered);
  block[sha.buffered] = kEndMark;
  if (sha.buffered >= kLengthOffset) {
    Sha256CompressBlock(block.data(), state);
    block = {};
  }
  StoreBigEndian(&block[kLengthOffset], sha.bit_length);
  Sha256CompressBlock(block.data(), state);

  for (size_t i = 0; i < state.size(); ++i) StoreBigEndian(digest + 4 * i, state[i]);
}

// Moves as much of the message into the context's block as that can take, and returns how much it was.
int FillBlock(const uint8_t* message, int length, Sha256Context& sha) {
  const int taken = std::min(length, kSha256BlockSize - sha.buffered);
  BytesCopy(message, &sha.block[sha.buffered], taken);
  sha.buffered += taken;
  if (sha.buffered == kSha256BlockSize) {
    Sha256CompressBlock(sha.block.data(), sha.state);
    sha.buffered = 0;
  }
  return taken;
}

}  // namespace

CryptoStatus Sha256ContextSize(uint32_t* size) {
  *size = kUnalignedSize<Sha256Context>;
  return CRYPTO_OK;
}

CryptoStatus Sha256Init(Context<Sha256Context> sha) {
  sha->id = Sha256Context::kId;
  Sha256ResetState(*sha);
  return CRYPTO_OK;
}

CryptoStatus Sha256Clone(Context<const Sha256Context> src, Context<Sha256Context> dst) {
  *dst = *src;
  return CRYPTO_OK;
}

CryptoStatus Sha256Update(const uint8_t* message, int length, Context<Sha256Context> sha) {
  if (length <= 0) return CRYPTO_OK;
  sha->bit_length += 8 * static_cast<uint64_t>(length);

  const int head = sha->buffered > 0 ? FillBlock(message, length, *sha) : 0;
  const int tail = (length - head) % kSha256BlockSize;
  Sha256ProcessBlocks(sha->state, message + head, length - head - tail);
  FillBlock(message + length - tail, tail, *sha);
  return CRYPTO_OK;
}

CryptoStatus Sha256PeekDigest(uint8_t* digest, int length, Context<const Sha256Context> sha) {
  uint8_t whole[kSha256DigestSize];
  Sha256Finish(whole, *sha);
  BytesCopy(whole, digest, length);
  return CRYPTO_OK;
}

CryptoStatus Sha256Final(uint8_t* digest, Context<Sha256Context> sha) {
  Sha256Finish(digest, *sha);
  Sha256ResetState(*sha);
  return CRYPTO_OK;
}

CryptoStatus Sha256Digest(const uint8_t* message, int length, uint8_t* digest) {
  Sha256Context sha;
  Sha256Init(&sha);
  Sha256Update(message, length, &sha);
  return Sha256Final(digest, &sha);
}

}  // namespace qiv
