/*
 * Encrypts and decrypts single AES blocks with tables computed at compile time, and expands keys
 * into the schedules that this takes. AesInit checks the key size, records the rounds and the two
 * block functions in the context, and has AesExpandKey fill both schedules; it must succeed before
 * the context is used. Both directions then run through one template, which walks the encryption
 * schedule forwards or the decryption schedule backwards. The tables are constant, so calls share
 * no changing state beyond the context they are given.
 */
#include "crypto/aes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "crypto/aes_field.h"

namespace qiv {
namespace {

// Transform and AesExpandKey copy bytes straight into words, while Row and the rotations count
// rows from the low byte.
static_assert(std::endian::native == std::endian::little, "a column is loaded with row 0 in its low byte");

using Substitution = std::array<uint8_t, 256>;

// For each row, what a byte in that row contributes to the mixed column.
using ColumnTables = std::array<std::array<uint32_t, 256>, 4>;

// a^254, which is the inverse of every a but 0.
constexpr uint8_t FieldInverse(uint8_t a) {
  // Each turn squares `a` and multiplies it in, so the exponents 2, 4, 8, up to 128 add up to 254.
  // Zero stays zero, which the S-box relies on.
  uint8_t inverse = 1;
  for (int i = 1; i < 8; ++i) {
    a = AesFieldMul(a, a);
    inverse = AesFieldMul(inverse, a);
  }
  return inverse;
}

// The inverse is XORed with itself rotated left by 1 to 4 bits, and with the constant. For x = 1
// the inverse is 1, the rotations combine to 0x1F, and the entry is 0x7C.
constexpr Substitution kSBox = Tabulate<256>([](uint8_t x) {
  constexpr uint8_t kAffineConstant = 0x63;
  const uint8_t inverse = FieldInverse(x);
  uint8_t image = kAffineConstant;
  for (int bits = 0; bits <= 4; ++bits) image ^= std::rotl(inverse, bits);
  return image;
});

// Every entry gets filled because the S-box takes each byte value exactly once.
constexpr Substitution kInverseSBox = [] {
  Substitution inverse{};
  for (size_t x = 0; x < kSBox.size(); ++x) inverse[kSBox[x]] = static_cast<uint8_t>(x);
  return inverse;
}();

// Lets MakeColumnTables build tables that mix without substituting, as the decryption schedule
// needs.
constexpr Substitution kIdentity = Tabulate<256>([](uint8_t x) { return x; });

constexpr ColumnTables MakeColumnTables(const Substitution& box, const std::array<uint8_t, 4>& coefficients) {
  ColumnTables tables{};
  for (size_t x = 0; x < box.size(); ++x) {
    uint32_t column = 0;
    for (int row = 0; row < 4; ++row) column |= uint32_t{AesFieldMul(box[x], coefficients[row])} << 8 * row;
    // Each column of the matrix is the one before it moved down a row, so a rotation replaces
    // three more multiplications. For byte 0 in encryption, the S-box gives 0x63, the row 0 entry
    // is 0xA56363C6, and the row 1 entry is 0x6363C6A5.
    for (int row = 0; row < 4; ++row) tables[row][x] = std::rotl(column, 8 * row);
  }
  return tables;
}

constexpr ColumnTables kEncryptionTables = MakeColumnTables(kSBox, kAesMixColumn);
constexpr ColumnTables kDecryptionTables = MakeColumnTables(kInverseSBox, kAesInvMixColumn);
constexpr ColumnTables kInvMixTables = MakeColumnTables(kIdentity, kAesInvMixColumn);

struct KeySize {
  uint32_t rounds;
  uint32_t schedule_words;  // whole groups of key words, so a few more than the round keys need
};
// The round keys take 4 * (rounds + 1) words: 44, 52 and 60. Rounding up to whole groups of 4, 6
// and 8 words gives 44, 54 and 64. The order must match AesKeySizeIndex.
constexpr KeySize kKeySizes[] = {{10, 44}, {12, 54}, {14, 64}};

constexpr uint8_t Row(uint32_t column, int row) {
  return static_cast<uint8_t>(column >> 8 * row);
}

// Mixes the column made of row 0 of `a`, row 1 of `b`, row 2 of `c` and row 3 of `d`.
inline uint32_t Mix(const ColumnTables& tables, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return tables[0][Row(a, 0)] ^ tables[1][Row(b, 1)] ^ tables[2][Row(c, 2)] ^ tables[3][Row(d, 3)];
}

// Substitutes the bytes of a column made in the same way.
inline uint32_t Substitute(const Substitution& box, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return uint32_t{box[Row(a, 0)]} | uint32_t{box[Row(b, 1)]} << 8 | uint32_t{box[Row(c, 2)]} << 16 |
         uint32_t{box[Row(d, 3)]} << 24;
}

uint32_t SubWord(uint32_t word) {
  return Substitute(kSBox, word, word, word, word);
}

// The cipher (step 1) and the equivalent inverse cipher (step -1) differ only in their tables, in the way
// that the rows shift, and in the way that they walk through the schedule.
template <int kStep>
inline void Transform(const ColumnTables& tables, const Substitution& box, const uint8_t* in, uint8_t* out,
                      uint32_t rounds, const uint32_t* key) {
  using State = std::array<uint32_t, kAesBlockWords>;
  State state;
  // The block is copied in here and out only at the end, which is why `in` and `out` may be the
  // same and need no alignment.
  std::memcpy(state.data(), in, kAesBlockSize);
  state = {state[0] ^ key[0], state[1] ^ key[1], state[2] ^ key[2], state[3] ^ key[3]};

  const auto run_round = [&](auto combine, const auto& table) {
    key += kStep * static_cast<int>(kAesBlockWords);
    const auto column = [&](int c) {
      // The step sets the direction of the row shift. Column 0 takes rows 0 to 3 from columns 0,
      // 1, 2, 3 when encrypting, and from 0, 3, 2, 1 when decrypting; the mask wraps the negative
      // index.
      return key[c] ^
             combine(table, state[c], state[(c + kStep) & 3], state[(c + 2) & 3], state[(c - kStep) & 3]);
    };
    // All four columns are computed from the old state before any is replaced.
    state = {column(0), column(1), column(2), column(3)};
  };
  for (uint32_t round = 1; round < rounds; ++round) run_round(Mix, tables);
  // The last round has no column mixing, so it uses the plain box: a 128-bit key has nine mixing
  // rounds and then this one.
  run_round(Substitute, box);
  std::memcpy(out, state.data(), kAesBlockSize);
}

}  // namespace

CryptoStatus AesContextSize(uint32_t* size) {
  *size = kUnalignedSize<AesContext>;
  return CRYPTO_OK;
}

CryptoStatus AesInit(const uint8_t* key, int key_bits, Context<AesContext> aes) {
  // Checked before anything is written to the context, and it keeps the index into kKeySizes
  // within 0 to 2.
  if (key_bits != 128 && key_bits != 192 && key_bits != 256) return CRYPTO_E_BAD_ARGUMENT;

  aes->id = AesContext::kId;
  aes->key_words = key_bits / 32;
  aes->block_words = kAesBlockWords;
  const KeySize& size = kKeySizes[AesKeySizeIndex(aes->key_words)];
  aes->rounds = size.rounds;
  aes->encrypt_block = AesEncryptBlock;
  aes->decrypt_block = AesDecryptBlock;
  AesExpandKey(key, aes->key_words, aes->block_words, aes->rounds, size.schedule_words,
               aes->encryption_schedule, aes->decryption_schedule);
  return CRYPTO_OK;
}

void AesExpandKey(const uint8_t* key, uint32_t key_words, uint32_t block_words, uint32_t rounds,
                  uint32_t schedule_words, uint32_t* encryption_schedule, uint32_t* decryption_schedule) {
  std::memcpy(encryption_schedule, key, key_words * sizeof(uint32_t));
  uint8_t round_constant = 1;
  for (uint32_t i = key_words; i < schedule_words; ++i) {
    uint32_t word = encryption_schedule[i - 1];
    if (i % key_words == 0) {
      // With row 0 in the low byte, rotating right by 8 moves each byte up one row, and the round
      // constant lands in row 0.
      word = SubWord(std::rotr(word, 8)) ^ round_constant;
      round_constant = AesFieldMul(round_constant, 2);
    } else if (key_words == 8 && i % key_words == 4) {
      word = SubWord(word);
    }
    encryption_schedule[i] = encryption_schedule[i - key_words] ^ word;
  }

  std::copy_n(encryption_schedule, schedule_words, decryption_schedule);
  // The equivalent inverse cipher adds a round key after the inverse mixing, so the inner round
  // keys must be mixed too. The first and last stay plain: for ten rounds, words 4 to 39 are
  // changed.
  for (uint32_t i = block_words; i < block_words * rounds; ++i) {
    const uint32_t word = encryption_schedule[i];
    decryption_schedule[i] = Mix(kInvMixTables, word, word, word, word);
  }
}

[[gnu::flatten]] void AesEncryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds,
                                      const uint32_t* schedule) {
  Transform<1>(kEncryptionTables, kSBox, in, out, rounds, schedule);
}

[[gnu::flatten]] void AesDecryptBlock(const uint8_t* in, uint8_t* out, uint32_t rounds,
                                      const uint32_t* schedule) {
  // Starts at the last round key, word 40 for ten rounds, and steps down to word 0.
  Transform<-1>(kDecryptionTables, kInverseSBox, in, out, rounds, schedule + rounds * kAesBlockWords);
}

}  // namespace qiv
