// The verification of a signature. Its basic part proves, without showing them, that the signer holds a key
// that the group's issuer made and whose private value f gives K = f·B. The verifier recomputes the signer's
// commitments R1 to R4 from the responses s1 to s7; they must hash to the challenge c.

#include <array>

#include "crypto/sha256.h"
#include "groupsig/factories.h"
#include "groupsig/hashing.h"
#include "groupsig/multi_exp.h"
#include "groupsig/octets.h"
#include "groupsig/revocation_list.h"
#include "groupsig/verifier.h"

namespace qiv {
namespace {

// s3 is an exponent in groups of two orders, so it is reduced by neither.
constexpr int kS3Octets = 75;
// The 75 octets could carry 600 bits, so a response with anything in its top 8 bits is refused.
constexpr int kS3MaxBits = 592;

// After the basic signature come two 32-bit numbers, the version and entry count of the revocation
// list, and then one proof per entry.
constexpr size_t kProofsOffset = kZovaBasicSignatureSize + 2 * sizeof(uint32_t);

// The points are owned, but nonce points into the signature's own bytes, which must outlive this
// record.
struct BasicSignature {
  Owned<PFECPoint> b, k;    // in G3
  Owned<PFECPoint> t1, t2;  // in G1
  FqWords c;
  const uint8_t* nonce;
  FqWords s1, s2, s4, s5, s6, s7;
  std::array<Word, WordsForBits(8 * kS3Octets)> s3;
};

FqWords ReadValue(ByteReader& reader) {
  FqWords value;
  ReadValues(reader, value);
  return value;
}

FqWords Reduced(FqWords value, const PrimeField& field) {
  PFReduceCore(value.data(), kFqWords, value.data(), field);
  return value;
}

// The value is reduced first because c comes straight from the signature and may be larger than
// the order. With an order of 13, 15 becomes 2 and then 11.
FqWords Negated(const FqWords& value, const PrimeField& field) {
  FqWords negated = Reduced(value, field);
  PFNegCore(negated.data(), negated.data(), field);
  return negated;
}

bool IsBelow(const FqWords& value, const FqWords& bound) {
  return WordsCompare(value.data(), bound.data(), kFqWords) < 0;
}

// The point is not checked. Null when memory runs out.
Owned<PFECPoint> ReadPoint(ByteReader& reader, const ECPField& curve) {
  const FqWords x = Reduced(ReadValue(reader), *curve.field);
  const FqWords y = Reduced(ReadValue(reader), *curve.field);
  Owned<PFECPoint> point = ZovaFqPointCreate(&curve);
  if (point) PFECSetAffineCore(x.data(), y.data(), *point, curve);
  return point;
}

// Whether the point is in the curve's group, and not at infinity.
bool IsValid(Context<const PFECPoint> point, Context<const ECPField> curve) {
  EcResult verdict{};
  PFECPointCheck(point, &verdict, curve);
  return verdict == EC_VALID;
}

using Digest = std::array<uint8_t, kSha256DigestSize>;

// The digest is read the same way as c was, so both have the same word order. The comparison is of
// the full values: a c that differs by a multiple of a group order does not match.
bool Matches(const Digest& digest, const FqWords& challenge) {
  ByteReader reader(digest);
  return ReadValue(reader) == challenge;
}

ZovaStatus CheckSize(const ZovaVerifierContext& context, ByteView signature) {
  // Without a list the signature must end with its basic part; one that carries proofs is refused
  // as well.
  if (!context.signature_list) return signature.size() == kZovaBasicSignatureSize ? ZOVA_OK : ZOVA_E_FAILED;

  const ZovaSigRevList list(context.signature_list.get());
  // The size is settled before the two numbers are read, so those reads stay within the signature.
  // It also guarantees CheckSignatureList a proof for each entry: with 3 entries, exactly 3 ·
  // kZovaNrProofSize octets follow kProofsOffset.
  if (signature.size() != kProofsOffset + list.Count() * kZovaNrProofSize) return ZOVA_E_SIGRL_CHECK_FAILED;
  ByteReader reader(signature.subspan(kZovaBasicSignatureSize));
  const uint32_t version = reader.U32();
  const uint32_t count = reader.U32();
  return version == list.Version() && count == list.Count() ? ZOVA_OK : ZOVA_E_FAILED;
}

// False when memory runs out.
bool ReadBasicSignature(ByteView bytes, const ZovaParamsContext& params, BasicSignature& signature) {
  // Each read moves the reader on, so these lines must keep the order of the fields in the
  // signature. CheckSize has to come first, since it establishes the length.
  ByteReader reader(bytes);
  reader.Skip(ZovaBlobHeader::kSize);
  signature.b = ReadPoint(reader, *params.g3_curve);
  signature.k = ReadPoint(reader, *params.g3_curve);
  signature.t1 = ReadPoint(reader, *params.g1_curve);
  signature.t2 = ReadPoint(reader, *params.g1_curve);
  signature.c = ReadValue(reader);
  signature.nonce = reader.Bytes(kZovaNonceSize).data();
  signature.s1 = ReadValue(reader);
  signature.s2 = ReadValue(reader);
  // s3 is longer than the other responses and is kept as it was read, for use in both G3 and GT.
  ReadNumber(reader, kS3Octets, signature.s3.data());
  signature.s4 = ReadValue(reader);
  signature.s5 = ReadValue(reader);
  signature.s6 = ReadValue(reader);
  signature.s7 = ReadValue(reader);
  return signature.b && signature.k && signature.t1 && signature.t2;
}

// With a base name, B must be the point hashed from that name. K = f·B then comes out the same for
// each signature that one f makes under that name. Without a name, B may be any valid point other
// than infinity.
ZovaStatus CheckBase(const PFECPoint& b, ByteView base_name, const ECPField& curve) {
  // The pointer decides, not the length: a name that is present but has length zero is still
  // hashed.
  if (!base_name.data()) return IsValid(&b, &curve) ? ZOVA_OK : ZOVA_E_FAILED;

  const Owned<PFECPoint> named = ZovaFqPointCreate(&curve);
  if (!named) return ZOVA_E_NO_MEMORY;
  const auto length = static_cast<uint32_t>(base_name.size());
  if (const ZovaStatus status = ZovaHashToFqPoint(base_name.data(), length, named, &curve)) return status;
  return PFECCompareCore(b, *named, curve) ? ZOVA_OK : ZOVA_E_FAILED;
}

// B is left out because CheckBase has already dealt with it.
bool PointsAreValid(const BasicSignature& signature, const ZovaParamsContext& params) {
  return IsValid(signature.k, params.g3_curve) && IsValid(signature.t1, params.g1_curve) &&
         IsValid(signature.t2, params.g1_curve);
}

// A response that is too large is refused, not reduced: s1 + p12 would otherwise give the same
// commitments as s1. For s3, which has no single order, the limit is on its length in bits.
bool ResponsesAreInRange(const BasicSignature& s, const ZovaParamsContext& params) {
  for (const FqWords* response : {&s.s1, &s.s2, &s.s4, &s.s5, &s.s6, &s.s7}) {
    if (!IsBelow(*response, params.p12)) return false;
  }
  return ZovaBitLength(s.s3.data(), static_cast<int>(s.s3.size())) <= kS3MaxBits;
}

// R4 = e(c·g1 - s1·T1, g2) · e(-c·T1, W) · e(H1, g2)^s3 · e(H2, g2)^(s2 + s6) · e(H2, W)^s4
ZovaStatus ComputeR4(const ZovaVerifierContext& context, const BasicSignature& s, Context<PFXQElement> r4) {
  const ZovaParamsContext& params = context.params;
  const Owned<PFECPoint> point = ZovaFqPointCreate(params.g1_curve);
  const Owned<PFXQElement> factor = ZovaGtElementCreate(nullptr, 0, params.gt_field);
  if (!point || !factor) return ZOVA_E_FAILED;

  // The multi-exponentiation only adds up products, so each subtraction becomes a multiplication
  // by the negated scalar.
  const FqWords minus_c = Negated(s.c, *params.p12_field);
  const FqWords minus_s1 = Negated(s.s1, *params.p12_field);
  FqWords s2_plus_s6;
  // Two powers of the same base merge into one by adding their exponents modulo the order. With an
  // order of 13, 9 and 7 give 3.
  PFAddCore(s.s2.data(), s.s6.data(), s2_plus_s6.data(), *params.p12_field);

  // These three pairings have fixed arguments and come ready from the context, so only two are
  // computed for each signature. The call writes r4, and the two factors below are multiplied into
  // it, so it must come first.
  ZovaStatus status = ZovaMultiExpGt(
      params.gt_field, {{context.e_h1_g2, s.s3}, {context.e_h2_g2, s2_plus_s6}, {context.e_h2_w, s.s4}}, r4);
  if (status != ZOVA_OK) return status;

  // Both terms are paired with g2, so their points can be added first and one pairing does for
  // both.
  status = ZovaMultiExpG1(params.g1_curve, {{params.g1, s.c}, {s.t1, minus_s1}}, point);
  if (status != ZOVA_OK) return status;
  PairingCompute(point, params.g2, factor, params.pairing);
  PFXQElementMul(r4, factor, r4, params.gt_field);

  // The first pairing is already part of r4 here, so point and factor can be used again.
  PFECPointMul(s.t1, minus_c.data(), kFqWords, point, params.g1_curve);
  PairingCompute(point, context.key.w, factor, params.pairing);
  PFXQElementMul(r4, factor, r4, params.gt_field);
  return ZOVA_OK;
}

// R1 = s4·H1 + s5·H2 - c·T2,  R2 = s6·H1 + s7·H2 - s1·T2,  R3 = s3·B - c·K
ZovaStatus CheckChallenge(const ZovaVerifierContext& context, const BasicSignature& s, ByteView message) {
  const ZovaParamsContext& params = context.params;
  const ZovaGroupPubKey& key = context.key;
  const Owned<PFECPoint> r1 = ZovaFqPointCreate(params.g1_curve);
  const Owned<PFECPoint> r2 = ZovaFqPointCreate(params.g1_curve);
  const Owned<PFECPoint> r3 = ZovaFqPointCreate(params.g3_curve);
  const Owned<PFXQElement> r4 = ZovaGtElementCreate(nullptr, 0, params.gt_field);
  if (!r1 || !r2 || !r3 || !r4) return ZOVA_E_FAILED;

  const FqWords minus_c = Negated(s.c, *params.p12_field);
  const FqWords minus_s1 = Negated(s.s1, *params.p12_field);
  // G3 has another order than G1, so c needs a second negative. With orders 13 and 11, minus 5 is
  // 8 in one group and 6 in the other.
  const FqWords minus_c_in_g3 = Negated(s.c, *params.p3_field);
  // A response r + c·x gives the commitment r·P back once c·(x·P) is taken away. With x = 3, r = 4
  // and c = 2 the response is 10, and 10·P - 2·(3·P) = 4·P.
  ZovaStatus status = ZovaMultiExpG1(params.g1_curve, {{key.h1, s.s4}, {key.h2, s.s5}, {s.t2, minus_c}}, r1);
  if (status != ZOVA_OK) return status;
  status = ZovaMultiExpG1(params.g1_curve, {{key.h1, s.s6}, {key.h2, s.s7}, {s.t2, minus_s1}}, r2);
  if (status != ZOVA_OK) return status;
  // The same s3 goes into R3 and R4, so a single f has to fit both K and the signer's key.
  status = ZovaMultiExpG1(params.g3_curve, {{s.b, s.s3}, {s.k, minus_c_in_g3}}, r3);
  if (status != ZOVA_OK) return status;
  status = ComputeR4(context, s, r4);
  if (status != ZOVA_OK) return status;

  // The challenge covers the points, the recomputed commitments, the nonce and the message. A
  // wrong response changes a commitment and with it the digest, so this one comparison decides on
  // all four equations.
  Digest digest;
  status =
      ZovaSignatureChallenge(&params, &key, {s.b, s.k, s.t1, s.t2, r1, r2, r3, r4, s.nonce}, message.data(),
                             static_cast<uint32_t>(message.size()), digest.data(), kSha256DigestSize);
  if (status != ZOVA_OK) return status;
  return Matches(digest, s.c) ? ZOVA_OK : ZOVA_E_BAD_SIGNATURE;
}

// A revoked private value f is recognised by K = f·B.
ZovaStatus CheckKeyList(const ZovaVerifierContext& context, const BasicSignature& signature) {
  if (!context.key_list) return ZOVA_OK;
  const ECPField& curve = *context.params.g3_curve;
  const Owned<PFECPoint> product = ZovaFqPointCreate(&curve);
  if (!product) return ZOVA_E_FAILED;

  for (ByteReader entries(ZovaPrivRevList(context.key_list.get()).Entries()); !entries.Empty();) {
    // Reading the value also moves the loop on to the next entry. The cost is one point
    // multiplication per revoked key.
    PFECMulCore(*signature.b, ReadValue(entries).data(), kFqWords, *product, curve);
    if (PFECCompareCore(*product, *signature.k, curve)) return ZOVA_E_PRIVKEY_REVOKED;
  }
  return ZOVA_OK;
}

ZovaStatus CheckSignatureList(const ZovaVerifierContext& context, const BasicSignature& signature,
                              ByteView bytes, ByteView message) {
  if (!context.signature_list) return ZOVA_OK;

  ByteReader proofs(bytes.subspan(kProofsOffset));
  // Entries and proofs advance in step, so the order of the proofs must be that of the list. The
  // first proof that fails ends the check with its status.
  for (ByteReader entries(ZovaSigRevList(context.signature_list.get()).Entries()); !entries.Empty();) {
    const Owned<PFECPoint> bi = ReadPoint(entries, *context.params.g3_curve);
    const Owned<PFECPoint> ki = ReadPoint(entries, *context.params.g3_curve);
    if (!bi || !ki) return ZOVA_E_FAILED;
    const ZovaStatus status = ZovaVerifyNonRevokedProof(&context, signature.b, signature.k, bi, ki,
                                                        message.data(), static_cast<uint32_t>(message.size()),
                                                        proofs.Bytes(kZovaNrProofSize).data());
    if (status != ZOVA_OK) return status;
  }
  return ZOVA_OK;
}

}  // namespace

// Checks the signature from the outside in. The size comes first, since all reading relies on it,
// then the points and ranges that the arithmetic relies on, then the challenge. The revocation
// lists come last, so a revoked key is reported only for a signature that is otherwise good. An
// empty message is refused like a null one.
ZovaStatus ZovaVerify(const ZovaVerifierContext* context, const uint8_t* message, uint32_t message_length,
                      const uint8_t* base_name, uint32_t base_name_length, const uint8_t* signature,
                      size_t signature_length) {
  if (!context || !message || message_length == 0 || !signature) return ZOVA_E_NULL_ARGUMENT;
  const ZovaParamsContext& params = context->params;
  const ByteView bytes(signature, signature_length);
  const ByteView text(message, message_length);
  // A null name becomes a view without data, which CheckBase takes to mean that no name was given.
  const ByteView name = base_name ? ByteView(base_name, base_name_length) : ByteView();
  if (const ZovaStatus status = CheckSize(*context, bytes)) return status;

  BasicSignature basic;
  if (!ReadBasicSignature(bytes, params, basic)) return ZOVA_E_NO_MEMORY;
  if (const ZovaStatus status = CheckBase(*basic.b, name, *params.g3_curve)) return status;
  if (!PointsAreValid(basic, params) || !ResponsesAreInRange(basic, params)) return ZOVA_E_FAILED;
  if (const ZovaStatus status = CheckChallenge(*context, basic, text)) return status;
  if (const ZovaStatus status = CheckKeyList(*context, basic)) return status;
  return CheckSignatureList(*context, basic, bytes, text);
}

// The signer shows T = mu·(Ki - f·Bi), which is at infinity exactly when the entry is its own, and proves
// that it was made with the f of K = f·B. The commitments are R1 = s1·K + s2·B and R2 = s1·Ki + s2·Bi - c·T.
ZovaStatus ZovaVerifyNonRevokedProof(const ZovaVerifierContext* context, Context<const PFECPoint> b,
                                     Context<const PFECPoint> k, Context<const PFECPoint> bi,
                                     Context<const PFECPoint> ki, const uint8_t* message,
                                     uint32_t message_length, const uint8_t* proof) {
  const ZovaParamsContext& params = context->params;
  // Only a pointer is passed, so the caller must see to it that kZovaNrProofSize octets are there.
  ByteReader reader({proof, kZovaNrProofSize});
  const Owned<PFECPoint> t = ReadPoint(reader, *params.g3_curve);
  const FqWords c = ReadValue(reader);
  const FqWords s1 = ReadValue(reader);
  const FqWords s2 = ReadValue(reader);
  const Owned<PFECPoint> r1 = ZovaFqPointCreate(params.g3_curve);
  const Owned<PFECPoint> r2 = ZovaFqPointCreate(params.g3_curve);
  if (!t || !r1 || !r2) return ZOVA_E_FAILED;

  // A T at infinity fails here too, and that is how a signer whose own entry is on the list is
  // turned down.
  if (!IsValid(t, params.g3_curve)) return ZOVA_E_SIGRL_CHECK_FAILED;
  if (!IsBelow(s1, params.p3) || !IsBelow(s2, params.p3)) return ZOVA_E_FAILED;

  const FqWords minus_c = Negated(c, *params.p3_field);
  // R1 has no term in c because mu·K - (mu·f)·B is at infinity. With f = 3 and mu = 2, 2·K equals
  // 6·B, so whatever c adds to s1 and s2 cancels out.
  ZovaStatus status = ZovaMultiExpG1(params.g3_curve, {{k, s1}, {b, s2}}, r1);
  if (status != ZOVA_OK) return status;
  // With the entry's points the same combination gives c·T instead, which is why it is taken away
  // here.
  status = ZovaMultiExpG1(params.g3_curve, {{ki, s1}, {bi, s2}, {t, minus_c}}, r2);
  if (status != ZOVA_OK) return status;

  Digest digest;
  // The message is hashed as well, so a proof made for one message does not fit another.
  status = ZovaNrProofChallenge(&params, {b, k, bi, ki, t, r1, r2}, message, message_length, digest.data(),
                                kSha256DigestSize);
  if (status != ZOVA_OK) return status;
  return Matches(digest, c) ? ZOVA_OK : ZOVA_E_SIGRL_CHECK_FAILED;
}

}  // namespace qiv
