// The subject's public key: RSA, a point on P-256, or a group key of the maker.
#include <array>
#include <new>

#include "glympath/x509/fields.h"

namespace qiv {
namespace {

using enum X509Status;

// In bytes, so the longest modulus has 8192 bits.
constexpr size_t kMaxModulusSize = 1024;
constexpr size_t kMaxExponentSize = 64;

// A point is written as one byte that names its form, and then its coordinates.
constexpr uint8_t kUncompressedPoint = 0x04;
// Two coordinates of 32 bytes each, without the byte for the form.
constexpr size_t kPointSize = 64;
constexpr size_t kExtensionPointSize = 192;

// Read as a ZovaBlobHeader, these bytes are version 1 and type 12, which is ZOVA_DATA_GRPCRT.
constexpr std::array<uint8_t, 4> kGroupCertificateHeader = {0x00, 0x01, 0x00, 0x0C};
constexpr size_t kGroupIdSize = 4;
constexpr size_t kGroupCertificateSize =
    kGroupCertificateHeader.size() + kGroupIdSize + 2 * kPointSize + kExtensionPointSize;
// 4 + 4 + 2 * 64 + 192 = 328.
static_assert(kGroupCertificateSize == 328);

// Handed to X509ParseAlgorithmIdentifier, which calls it with the id it has just looked up.
void X509ParseEcParameters(X509Context& parameters, X509PublicKeyAlgorithm algorithm) {
  if (algorithm != X509PublicKeyAlgorithm::Ec) return DerReadNull(parameters);

  // The tag is read without being demanded, so that parameters in another form than a named curve
  // are reported as Unsupported rather than as a wrong tag.
  const DerElement curve = DerReadTagLength(parameters);
  parameters.Require(curve.tag == der_tag::kOid, Unsupported);
  parameters.Require(X509LookupOid(DerOidToText(parameters, curve.content), X509Curves).has_value(),
                     Unsupported);
}

// The result is one block: an X509RsaPublicKey with the two sizes, then the modulus, then the
// exponent. A modulus of 256 bytes and an exponent of 3 take sizeof(X509RsaPublicKey) + 259 bytes.
// The numbers are first read into local arrays, because their sizes must be known before the block
// is allocated.
ByteView X509ParseRsaPublicKey(X509Context key) {
  std::array<uint8_t, kMaxModulusSize> modulus_field;
  std::array<uint8_t, kMaxExponentSize> exponent_field;
  X509Context numbers = DerEnterLast(key, der_tag::kSequence);
  const ByteView modulus = DerReadInteger(numbers, modulus_field, DerAlign::Left);
  const ByteView exponent = DerReadInteger(numbers, exponent_field, DerAlign::Left);
  numbers.RequireEnd();

  const size_t size = sizeof(X509RsaPublicKey) + modulus.size() + exponent.size();
  void* const memory = key.AllocateBytes(size, alignof(X509RsaPublicKey));
  if (!memory) return {};
  new (memory)
      X509RsaPublicKey{static_cast<uint32_t>(modulus.size()), static_cast<uint32_t>(exponent.size())};

  const MutableBytes record(static_cast<uint8_t*>(memory), size);
  // Starts behind the sizes, which the placement new has already written.
  ByteWriter writer(record.subspan(sizeof(X509RsaPublicKey)));
  writer.Bytes(modulus);
  writer.Bytes(exponent);
  return record;
}

// The record is X and Y alone, 64 bytes. A compressed point, which has 33 bytes on P-256, already
// fails the test of the length.
ByteView ParseEcPublicKey(X509Context key) {
  key.Require(key.Rest().size() == 1 + kPointSize, BadKeyLength);
  key.Require(ByteReader(key.Take(1)).U8() == kUncompressedPoint, OutOfRange);
  return key.CopyBytes(key.Rest());
}

ByteView ParseGroupKeyPoint(X509Context& parts, size_t coordinates_size) {
  const ByteView point = DerRead(parts, der_tag::kOctetString);
  parts.Require(point.size() <= 1 + coordinates_size, TooLong);
  parts.Require(point.size() == 1 + coordinates_size, BadKeyLength);
  // The test also protects last(), which needs at least `coordinates_size` bytes to cut from.
  return parts.Ok() ? point.last(coordinates_size) : ByteView{};
}

// Builds the record in the order in which the elements arrive: header at 0, group id at 4, and the
// points at 8, 72 and 136, which ends it at 328. The sizes in the loop must keep that order.
ByteView X509ParseVendorPublicKey(X509Context key) {
  X509Context parts = DerEnterLast(key, der_tag::kSequence);
  const MutableBytes record = key.Allocate<uint8_t>(kGroupCertificateSize);
  ByteWriter writer(record);
  writer.Bytes(kGroupCertificateHeader);
  DerReadInteger(parts, writer.Reserve(kGroupIdSize), DerAlign::Right);
  for (const size_t size : {kPointSize, kPointSize, kExtensionPointSize}) {
    writer.Bytes(ParseGroupKeyPoint(parts, size));
  }
  parts.RequireEnd();
  return record;
}

ByteView ParseKey(const X509Context& key, X509PublicKeyAlgorithm algorithm) {
  switch (algorithm) {
    case X509PublicKeyAlgorithm::Rsa:
      return X509ParseRsaPublicKey(key);
    case X509PublicKeyAlgorithm::Ec:
      return ParseEcPublicKey(key);
    case X509PublicKeyAlgorithm::GroupKey1:
    case X509PublicKeyAlgorithm::GroupKey2:
    case X509PublicKeyAlgorithm::GroupKey3:
      return X509ParseVendorPublicKey(key);
  }
  // Reached only by a value that is none of the enumerators.
  key.Fail(UnknownAlgorithm);
  return {};
}

}  // namespace

// The algorithm must be read before the key, because the bits of the key do not say how they are
// encoded.
void X509ParseSubjectPublicKeyInfo(X509Context& tbs, X509Certificate& certificate) {
  X509Context info = DerEnter(tbs, der_tag::kSequence);
  certificate.public_key_algorithm =
      X509ParseAlgorithmIdentifier(info, X509PublicKeyAlgorithms, X509ParseEcParameters);

  X509Context key = DerEnterLast(info, der_tag::kBitString);
  key.Require(!key.AtEnd(), BadLength);
  // The content of a BIT STRING opens with the number of unused bits in its last byte. A key
  // consists of whole bytes, so that number must be zero.
  const uint8_t unused_bits = ByteReader(key.Take(1)).U8();
  key.Require(unused_bits == 0, OutOfRange);
  certificate.public_key = ParseKey(key, certificate.public_key_algorithm);
}

}  // namespace qiv
