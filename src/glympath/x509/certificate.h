// A decoder of X.509 certificates in DER, versions 1 to 3.
//
// It checks structure, not trust: the signature is not read, no time is compared with a clock, no constraint
// is enforced and no chain is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "glympath/x509/arena.h"
#include "glympath/x509/oids.h"
#include "glympath/x509/status.h"
#include "util/bytes.h"

namespace qiv {

// A NUL follows each text that is present.
struct X509Name {
  std::string_view common_name;
  std::string_view organization;
  std::string_view country;
  std::string_view locality;
  std::string_view state_or_province;
  std::string_view organizational_unit;
  std::string_view user_id;
};

// The fields as the certificate writes them; they are not checked against the calendar.
struct X509Time {
  uint32_t hour : 6;
  uint32_t minute : 6;
  uint32_t second : 6;
  uint32_t offset_hours : 6;
  uint32_t offset_minutes : 6;
  uint32_t ahead_of_utc : 1;  // "+hhmm"
  uint32_t utc : 1;           // "Z"
  uint32_t year : 16;
  uint32_t month : 4;
  uint32_t day : 6;
};
static_assert(sizeof(X509Time) == 8);

// The head of an RSA key record. The two numbers follow it, big-endian and without a sign byte.
struct X509RsaPublicKey {
  uint32_t modulus_length;
  uint32_t exponent_length;

  ByteView Modulus() const { return {reinterpret_cast<const uint8_t*>(this + 1), modulus_length}; }
  ByteView Exponent() const { return {Modulus().data() + modulus_length, exponent_length}; }
};
static_assert(sizeof(X509RsaPublicKey) == 8);

struct X509GeneralName {
  enum class Type : uint32_t {
    OtherName,
    Rfc822Name,
    DnsName,
    X400Address,
    DirectoryName,
    EdiPartyName,
    Uri,
    IpAddress,
    RegisteredId,
  };

  Type type;
  // Of the element's content, which is not always what `value` holds.
  uint32_t length;
  // The text of a mail address, DNS name or URI, the bytes of an IP address, the dotted form of a registered
  // id; empty for the other types. A NUL follows it.
  std::string_view value;
};

struct X509DistributionPoint {
  std::span<const X509GeneralName> full_name;
};

struct X509BasicConstraints {
  bool is_ca;
  uint32_t path_length;  // 0 when absent
};

constexpr size_t kX509SerialNumberSize = 20;
constexpr uint32_t kX509NoCertificateType = 4;

// What a certificate leaves out is empty or zero, unless noted.
struct X509Certificate {
  uint32_t version;        // as encoded, so 2 for version 3; 1 when absent
  ByteView serial_number;  // right-aligned in kX509SerialNumberSize bytes
  X509PublicKeyAlgorithm public_key_algorithm;
  X509SignatureAlgorithm tbs_signature_algorithm;
  X509Name issuer;
  X509Name subject;
  X509Time not_before;
  X509Time not_after;
  // RSA: an X509RsaPublicKey with its numbers. EC: X, then Y. A group key: a group-certificate blob.
  ByteView public_key;
  ByteView issuer_unique_id;
  ByteView subject_unique_id;
  ByteView authority_key_id;
  ByteView subject_key_id;    // still wrapped in its OCTET STRING
  uint16_t key_usage;         // the bits, less the unused ones
  uint32_t certificate_type;  // the maker's: 0 to 3, or kX509NoCertificateType
  X509BasicConstraints basic_constraints;
  std::span<const X509DistributionPoint> crl_distribution_points;
  X509SignatureAlgorithm signature_algorithm;

  // Null for a key of another kind.
  const X509RsaPublicKey* RsaPublicKey() const {
    if (public_key_algorithm != X509PublicKeyAlgorithm::Rsa) return nullptr;
    return reinterpret_cast<const X509RsaPublicKey*>(public_key.data());
  }
};

// Lies in its own arena, with everything it points to except `tbs`.
struct X509ParseResult {
  X509Arena* arena;
  const X509Certificate* certificate;
  ByteView tbs;                 // the signed element, header included, inside the caller's buffer
  uint32_t certificate_length;  // of the whole Certificate element
};

struct X509ParseResultDeleter {
  void operator()(const X509ParseResult* result) const { X509ArenaFree(result->arena); }
};
using UniqueX509ParseResult = std::unique_ptr<const X509ParseResult, X509ParseResultDeleter>;

// Decodes the certificate at the front of `der`. The first error ends the parse and leaves `result` as it
// was.
X509Status X509ParseCertificate(const uint8_t* der, uint32_t length, UniqueX509ParseResult* result);

}  // namespace qiv
