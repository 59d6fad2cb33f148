/*
 * Hashes group values and messages with SHA-256 into the two challenges, and maps a message to a
 * curve point. Each challenge encodes its values into one Hasher, checks Ok() once after the last
 * of them, and only then writes the caller's digest. Since the hash depends on the order of the
 * calls, whoever recomputes a challenge must feed the same values in the same order. The map to a
 * point derives candidate coordinates from a counter and the message, and takes the first that
 * lies on the curve.
 */
#include "groupsig/hashing.h"

#include <array>

#include "crypto/sha256.h"
#include "groupsig/factories.h"
#include "groupsig/octets.h"

namespace qiv {
namespace {

// 80 bits more than a field has, so that reducing them leaves no bias worth the name.
constexpr int kHashedValueOctets = 42;
// 336 bits fill ten 32-bit words and half of an eleventh.
constexpr int kHashedValueWords = 11;

// Hashes a sequence of values as it comes, so that nothing is sized by a message's length.
class Hasher {
 public:
  Hasher() { Sha256Init(&m_sha); }

  // Whether every value could be encoded.
  bool Ok() const { return m_ok; }

  void Bytes(ByteView bytes) {
    constexpr size_t kMaxUpdate = size_t{1} << 30;  // its length is an int
    for (size_t at = 0; at < bytes.size(); at += kMaxUpdate) {
      Sha256Update(&bytes[at], static_cast<int>(std::min(kMaxUpdate, bytes.size() - at)), &m_sha);
    }
  }

  void U32(uint32_t value) {
    std::array<uint8_t, sizeof value> octets;
    StoreBigEndian(octets.data(), value);
    Bytes(octets);
  }

  // The length goes first, as four big-endian octets: a message of 3 octets is hashed as 0, 0, 0,
  // 3 and then its own octets.
  void Message(const uint8_t* message, uint32_t length) {
    U32(length);
    Bytes({message, length});
  }

  void Number(const FqWords& number) {
    Encoded(ZovaWordsToOctets(number.data(), m_octets.data(), kFqOctets), kFqOctets);
  }

  void Points(std::initializer_list<Context<const PFECPoint>> points, Context<const ECPField> curve) {
    for (const auto& p : points) {
      Encoded(ZovaFqPointToOctets(p, m_octets.data(), kFqPointOctets, curve), kFqPointOctets);
    }
  }

  void TwistPoint(Context<const PFXECPoint> p, Context<const ECFField> curve) {
    Encoded(ZovaFq3PointToOctets(p, m_octets.data(), kFq3PointOctets, curve), kFq3PointOctets);
  }

  void GtElement(Context<const PFXQElement> e, Context<const QuadFieldExt> field) {
    Encoded(ZovaGtElementToOctets(e, m_octets.data(), kGtOctets, field), kGtOctets);
  }

  // Writes the digest, and starts a new sequence.
  void Finish(uint8_t* digest) { Sha256Final(digest, &m_sha); }

 private:
  // The encoder has already run as the argument, so m_octets holds its output. A failure sticks in
  // m_ok but the hashing goes on, whatever the buffer holds, so a digest means nothing until Ok()
  // has been asked. The length is fixed for each kind of value, which is why none needs a length
  // prefix.
  void Encoded(CryptoStatus status, int length) {
    m_ok = m_ok && status == CRYPTO_OK;
    Sha256Update(m_octets.data(), length, &m_sha);
  }

  Sha256Context m_sha;
  std::array<uint8_t, std::max(kFq3PointOctets, kGtOctets)> m_octets{};
  bool m_ok = true;
};

bool IsComplete(const ZovaSignatureTranscript& t) {
  return t.b && t.k && t.t1 && t.t2 && t.r1 && t.r2 && t.r3 && t.r4 && t.nonce;
}

bool IsComplete(const ZovaNrProofTranscript& t) {
  return t.b && t.k && t.bi && t.ki && t.t && t.r1 && t.r2;
}

// Sets x from SHA-256(counter, message) and SHA-256(counter + 1, message), and returns the sign bit.
int HashToCoordinate(uint32_t counter, ByteView message, Context<PFElement> x, const PrimeField* field) {
  std::array<uint8_t, 2 * kSha256DigestSize> hash;
  Hasher hasher;
  for (uint32_t half = 0; half < 2; ++half) {
    hasher.U32(counter + half);
    hasher.Bytes(message);
    hasher.Finish(&hash[half * kSha256DigestSize]);
  }

  std::array<Word, kHashedValueWords> value;
  int sign = 0;
  int length = value.size();
  // The status needs no look: 64 octets are more than the 42 taken, and `value` has just the 11
  // words asked for.
  ZovaHashToFqElement(hash.data(), hash.size(), &sign, value.data(), &length);
  PFElementSet(value.data(), length, x, field);
  return sign;
}

}  // namespace

ZovaStatus ZovaSignatureChallenge(const ZovaParamsContext* params, const ZovaGroupPubKey* key,
                                  const ZovaSignatureTranscript& transcript, const uint8_t* message,
                                  uint32_t message_length, uint8_t* digest, int digest_length) {
  if (!params || !key || !IsComplete(transcript) || !message || !digest) return ZOVA_E_NULL_ARGUMENT;
  if (digest_length != kSha256DigestSize) return ZOVA_E_BAD_PARAMETER;

  Hasher hasher;
  hasher.Number(params->p12);
  hasher.Points({params->g1}, params->g1_curve);
  hasher.TwistPoint(params->g2, params->g2_curve);
  hasher.Points({params->g3}, params->g3_curve);
  hasher.Points({key->h1, key->h2}, params->g1_curve);
  hasher.TwistPoint(key->w, params->g2_curve);
  hasher.Points({transcript.b, transcript.k}, params->g3_curve);
  hasher.Points({transcript.t1, transcript.t2, transcript.r1, transcript.r2}, params->g1_curve);
  hasher.Points({transcript.r3}, params->g3_curve);
  hasher.GtElement(transcript.r4, params->gt_field);
  // Asked before the first Finish, so that a value that failed to encode leaves `digest`
  // untouched.
  if (!hasher.Ok()) return ZOVA_E_FAILED;

  std::array<uint8_t, kSha256DigestSize> commitment;
  hasher.Finish(commitment.data());
  // Finish has begun a new sequence, so the second hash covers the 32-octet commitment, the
  // 10-octet nonce, the 4-octet length and the message: 51 octets for a message of 5. The group
  // values enter it only through the commitment.
  hasher.Bytes(commitment);
  hasher.Bytes({transcript.nonce, kZovaNonceSize});
  hasher.Message(message, message_length);
  hasher.Finish(digest);
  return ZOVA_OK;
}

ZovaStatus ZovaNrProofChallenge(const ZovaParamsContext* params, const ZovaNrProofTranscript& transcript,
                                const uint8_t* message, uint32_t message_length, uint8_t* digest,
                                int digest_length) {
  if (!params || !IsComplete(transcript) || !message || !digest) return ZOVA_E_NULL_ARGUMENT;
  if (digest_length != kSha256DigestSize) return ZOVA_E_BAD_PARAMETER;

  // Bound by position, not by name: reordering the fields of the struct would change what is
  // hashed without an error here.
  const auto& [b, k, bi, ki, t, r1, r2] = transcript;
  Hasher hasher;
  hasher.Number(params->p3);
  hasher.Points({params->g3, b, k, bi, ki, t, r1, r2}, params->g3_curve);
  if (!hasher.Ok()) return ZOVA_E_FAILED;
  hasher.Message(message, message_length);
  hasher.Finish(digest);
  return ZOVA_OK;
}

ZovaStatus ZovaHashToFqPoint(const uint8_t* message, uint32_t length, Context<PFECPoint> p,
                             Context<const ECPField> curve) {
  if (!message || !p || !curve) return ZOVA_E_NULL_ARGUMENT;
  const PrimeField* const field = curve->field;
  if (field->element_length != kFqWords) return ZOVA_E_BAD_PARAMETER;

  const Owned<PFElement> a = ZovaFqElementCreate(nullptr, 0, field);
  const Owned<PFElement> b = ZovaFqElementCreate(nullptr, 0, field);
  const Owned<PFElement> x = ZovaFqElementCreate(nullptr, 0, field);
  const Owned<PFElement> y = ZovaFqElementCreate(nullptr, 0, field);
  if (!a || !b || !x || !y) return ZOVA_E_NO_MEMORY;
  uint32_t cofactor = 0;
  ECPFieldGet(curve, nullptr, nullptr, a, b, nullptr, nullptr, nullptr, nullptr, &cofactor);

  for (int tries = 0; tries < kZovaMaxTries; ++tries) {
    // Try 0 hashes with counters 0 and 1, try 1 with 2 and 3, so no two tries share a hash.
    const int sign = HashToCoordinate(2 * tries, {message, length}, x, field);
    // Builds x^3 + a·x + b as (x·x + a)·x + b. With x = 2, a = 1 and b = 6, y goes through 4, 5,
    // 10 and 16, before any reduction.
    PFElementMul(x, x, y, field);
    PFElementAdd(y, a, y, field);
    PFElementMul(y, x, y, field);
    PFElementAdd(y, b, y, field);
    // No point has this x. `p` is not written yet, so running out of tries leaves it as it was.
    if (PFElementSqrt(y, y, field) == kNoSquareRoot) continue;

    // Both roots give a point with this x, and the hash's first bit chooses: 0 negates the root
    // that was found, 1 keeps it. Swapping the two would send the same message to the opposite
    // point.
    if (sign == 0) PFElementNeg(y, y, field);
    PFECPointSet(x, y, p, curve);
    PFECPointMul(p, &cofactor, 1, p, curve);
    return ZOVA_OK;
  }
  return ZOVA_E_TRIES_EXHAUSTED;
}

CryptoStatus ZovaHashToFqElement(const uint8_t* hash, int hash_length, int* sign, Word* words,
                                 int* word_count) {
  // The shift below reads one octet past the 42, hash[42], so 42 octets are not enough.
  if (hash_length <= kHashedValueOctets || *word_count < kHashedValueWords) return CRYPTO_E_BAD_SIZE;

  std::array<uint8_t, kHashedValueOctets> value;
  // Moves everything up one bit to drop the sign: a hash that begins 0x80 0x80 gives sign 1 and a
  // first octet of 0x01.
  for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<uint8_t>(hash[i] << 1 | hash[i + 1] >> 7);
  *sign = hash[0] >> 7;
  // Clears all the room the caller gave, so this has to come before `word_count` is lowered to 11.
  WordsFill(0, words, *word_count);
  *word_count = kHashedValueWords;
  return ZovaOctetsToWords(value.data(), kHashedValueOctets, words);
}

}  // namespace qiv
