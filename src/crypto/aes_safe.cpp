#include "crypto/aes_safe.h"

#include "crypto/aes_field.h"
#include "crypto/byte_strings.h"

namespace qiv {
namespace {

// GF(16) is GF(2)[x] / (x^4 + x + 1), and the composite field is GF(16)[y] / (y^2 + y + lambda). A composite
// byte holds a*y + b, with a in its high nibble.
constexpr unsigned kGf16Polynomial = 0x13;
constexpr uint8_t kLambda = 9;

// A linear map of bytes: entry i is the image of bit i.
using BitMatrix = std::array<uint8_t, 8>;
constexpr BitMatrix kToComposite = {0x01, 0x2E, 0x49, 0x43, 0x35, 0xD0, 0x3D, 0xE9};
constexpr BitMatrix kFromComposite = {0x01, 0x5C, 0xE0, 0x50, 0x1F, 0xEE, 0x55, 0x6A};

// The affine map of the S-box and its inverse, carried over to the composite field.
constexpr BitMatrix kSubBytesMatrix = {0x10, 0x22, 0x55, 0x82, 0x41, 0x34, 0x40, 0x2A};
constexpr uint8_t kSubBytesConstant = 0xC2;
constexpr BitMatrix kInvSubBytesMatrix = {0x50, 0x36, 0x15, 0x82, 0x01, 0x34, 0x40, 0x3E};
constexpr uint8_t kInvSubBytesConstant = 0x48;

// All ones when the bit is set, so that no branch depends on the state.
constexpr unsigned BitMask(unsigned value, int bit) {
  return 0 - (value >> bit & 1);
}

constexpr uint8_t AesSafeBitMatrixMul(uint8_t value, const BitMatrix& matrix) {
  unsigned image = 0;
  for (int bit = 0; bit < 8; ++bit) image ^= matrix[bit] & BitMask(value, bit);
  return static_cast<uint8_t>(image);
}

constexpr uint8_t AesSafeGf16Mul(unsigned a, unsigned b) {
  unsigned product = 0;
  for (int bit = 0; bit < 4; ++bit) {
    product ^= a & BitMask(b, bit);
    a = a << 1 ^ (kGf16Polynomial & BitMask(a, 3));
  }
  return static_cast<uint8_t>(product);
}

using NibbleTable = std::array<uint8_t, 16>;
constexpr NibbleTable kSquares = Tabulate<16>([](uint8_t b) { return AesSafeGf16Mul(b, b); });
constexpr NibbleTable kLambdaSquares =
    Tabulate<16>([](uint8_t a) { return AesSafeGf16Mul(kSquares[a], kLambda); });

// d^14 = (d * d^2 * d^4)^2, which is the inverse of every d but 0.
constexpr NibbleTable kInverses = Tabulate<16>([](uint8_t d) {
  return kSquares[AesSafeGf16Mul(AesSafeGf16Mul(d, kSquares[d]), kSquares[kSquares[d]])];
});

// The conjugate divided by the norm; 0 stays 0.
uint8_t AesSafeCompositeInverse(uint8_t value) {
  const unsigned a = value >> 4;
  const unsigned b = value & 0xF;
  const unsigned inverse_norm = kInverses[AesSafeGf16Mul(a, b) ^ kSquares[b] ^ kLambdaSquares[a]];
  return static_cast<uint8_t>(AesSafeGf16Mul(a, inverse_norm) << 4 | AesSafeGf16Mul(a ^ b, inverse_norm));
}

// Multiplies composite bytes by a constant of the AES field, a nibble at a time.
class Multiplier {
 public:
  constexpr explicit Multiplier(uint8_t factor) : m_low(Products(factor, 0)), m_high(Products(factor, 4)) {}

  uint8_t operator()(uint8_t value) const { return m_low[value & 0xF] ^ m_high[value >> 4]; }

 private:
  static constexpr NibbleTable Products(uint8_t factor, int shift) {
    return Tabulate<16>([=](uint8_t nibble) {
      const uint8_t plain = AesSafeBitMatrixMul(static_cast<uint8_t>(nibble << shift), kFromComposite);
      return AesSafeBitMatrixMul(AesFieldMul(factor, plain), kToComposite);
    });
  }

  NibbleTable m_low;
  NibbleTable m_high;
};

using ColumnMixer = std::array<Multiplier, 4>;

constexpr ColumnMixer MakeMixer(const std::array<uint8_t, 4>& column) {
  return {Multiplier(column[0]), Multiplier(column[1]), Multiplier(column[2]), Multiplier(column[3])};
}

constexpr ColumnMixer kMixer = MakeMixer(kAesMixColumn);
constexpr ColumnMixer kInvMixer = MakeMixer(kAesInvMixColumn);

// The matrix is circulant: row r of a column goes into row r + i, times coefficient i.
void MixColumns(AesSafeState& state, const ColumnMixer& mixer) {
  AesSafeState mixed{};
  for (int column = 0; column < kAesBlockSize; column += 4) {
    for (int row = 0; row < 4; ++row) {
      for (int i = 0; i < 4; ++i) mixed[column + (row + i) % 4] ^= mixer[i](state[column + row]);
    }
  }
  state = mixed;
}

// Row r moves left by r * step columns.
void ShiftRows(AesSafeState& state, int step) {
  const AesSafeState source = state;
  for (int i = 0; i < kAesBlockSize; ++i) state[i] = source[(i + 4 * step * (i % 4)) % kAesBlockSize];
}

void AddRoundKey(AesSafeState& state, const uint32_t* schedule, uint32_t round) {
  const auto* const round_key = reinterpret_cast<const uint8_t*>(schedule + round * kAesBlockWords);
  AesSafeAddRoundKey(state.data(), state.data(), round_key);
}

void MapSchedule(uint32_t* schedule, uint32_t rounds) {
  auto* const bytes = reinterpret_cast<uint8_t*>(schedule);
  AesSafeToComposite(bytes, bytes, static_cast<int>(rounds + 1) * kAesBlockSize);
}

}  // namespace

CryptoStatus AesInitSafe(const uint8_t* key, int key_bits, Context<AesContext> aes) {
  if (const CryptoStatus status = AesInit(key, key_bits, aes); status != CRYPTO_OK) return status;
  aes->encrypt_block = AesSafeEncryptBlock;
  aes->decrypt_block = AesSafeDecryptBlock;
  MapSchedule(aes->encryption_schedule, aes->rounds);
  MapSchedule(aes->decryption_schedule, aes->rounds);
  return CRYPTO_OK;
}

void AesSafeEncryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule) {
  AesSafeState state;
  AesSafeToComposite(state.data(), in, kAesBlockSize);
  AddRoundKey(state, schedule, 0);
  for (uint32_t round = 1; round <= rounds; ++round) {
    AesSafeSubBytes(state);
    AesSafeShiftRows(state);
    if (round != rounds) AesSafeMixColumns(state);
    AddRoundKey(state, schedule, round);
  }
  AesSafeFromComposite(out, state.data(), kAesBlockSize);
}

void AesSafeDecryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds, const uint32_t* schedule) {
  AesSafeState state;
  AesSafeToComposite(state.data(), in, kAesBlockSize);
  AddRoundKey(state, schedule, rounds);
  for (uint32_t round = rounds; round-- > 0;) {
    AesSafeInvSubBytes(state);
    AesSafeInvShiftRows(state);
    if (round != 0) AesSafeInvMixColumns(state);
    AddRoundKey(state, schedule, round);
  }
  AesSafeFromComposite(out, state.data(), kAesBlockSize);
}

void AesSafeToComposite(uint8_t* dst, const uint8_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = AesSafeBitMatrixMul(src[i], kToComposite);
}

void AesSafeFromComposite(uint8_t* dst, const uint8_t* src, int count) {
  for (int i = 0; i < count; ++i) dst[i] = AesSafeBitMatrixMul(src[i], kFromComposite);
}

void AesSafeSubBytes(AesSafeState& state) {
  for (uint8_t& byte : state) {
    byte = AesSafeBitMatrixMul(AesSafeCompositeInverse(byte), kSubBytesMatrix) ^ kSubBytesConstant;
  }
}

void AesSafeShiftRows(AesSafeState& state) {
  ShiftRows(state, 1);
}

void AesSafeMixColumns(AesSafeState& state) {
  MixColumns(state, kMixer);
}

void AesSafeInvSubBytes(AesSafeState& state) {
  for (uint8_t& byte : state) {
    byte = AesSafeCompositeInverse(AesSafeBitMatrixMul(byte, kInvSubBytesMatrix) ^ kInvSubBytesConstant);
  }
}

void AesSafeInvShiftRows(AesSafeState& state) {
  ShiftRows(state, 3);
}

void AesSafeInvMixColumns(AesSafeState& state) {
  MixColumns(state, kInvMixer);
}

void AesSafeAddRoundKey(uint8_t* out, const uint8_t* a, const uint8_t* b) {
  BytesXor(a, b, out, kAesBlockSize);
}

}  // namespace qiv
