// The object identifiers that the certificate parser knows, and the ids by which it reports them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiv {

enum class X509SignatureAlgorithm : uint32_t {
  kMd2WithRsa,
  kMd4WithRsa,
  kMd5WithRsa,
  kSha1WithRsa,
  kRsaOaep,
  kMgf1,
  kOaepLabel,
  kRsaPss,
  kSha256WithRsa,
  kSha384WithRsa,
  kSha512WithRsa,
  kSha224WithRsa,
  kEcdsaWithSha1,
  kEcdsaWithSha224,
  kEcdsaWithSha256,
  kEcdsaWithSha384,
  kEcdsaWithSha512,
};

enum class X509PublicKeyAlgorithm : uint32_t { kRsa, kEc, kGroupKey1, kGroupKey2, kGroupKey3 };

enum class X509Curve : uint32_t { kP256 };

enum class X509NameAttribute : uint32_t {
  kCommonName,
  kCountry,
  kLocality,
  kStateOrProvince,
  kOrganization,
  kOrganizationalUnit,
  kUserId,
};

enum class X509Extension : uint32_t {
  kAuthorityKeyId,
  kIssuerAltName,
  kCrlNumber,
  kMaker1,
  kMaker2,
  kMaker3,
  kSubjectKeyId,
  kKeyUsage,
  kBasicConstraints,
  kCrlDistributionPoints,
  kCertificatePolicies,
  kCertificateType,
  kMaker5,
};

template <typename Id>
struct X509OidEntry {
  std::string_view oid;
  Id id;
};

inline constexpr X509OidEntry<X509SignatureAlgorithm> X509SignatureAlgorithms[] = {
    {"1.2.840.113549.1.1.2", X509SignatureAlgorithm::kMd2WithRsa},
    {"1.2.840.113549.1.1.3", X509SignatureAlgorithm::kMd4WithRsa},
    {"1.2.840.113549.1.1.4", X509SignatureAlgorithm::kMd5WithRsa},
    {"1.2.840.113549.1.1.5", X509SignatureAlgorithm::kSha1WithRsa},
    {"1.2.840.113549.1.1.7", X509SignatureAlgorithm::kRsaOaep},
    {"1.2.840.113549.1.1.8", X509SignatureAlgorithm::kMgf1},
    {"1.2.840.113549.1.1.9", X509SignatureAlgorithm::kOaepLabel},
    {"1.2.840.113549.1.1.10", X509SignatureAlgorithm::kRsaPss},
    {"1.2.840.113549.1.1.11", X509SignatureAlgorithm::kSha256WithRsa},
    {"1.2.840.113549.1.1.12", X509SignatureAlgorithm::kSha384WithRsa},
    {"1.2.840.113549.1.1.13", X509SignatureAlgorithm::kSha512WithRsa},
    {"1.2.840.113549.1.1.14", X509SignatureAlgorithm::kSha224WithRsa},
    {"1.2.840.10045.4.1", X509SignatureAlgorithm::kEcdsaWithSha1},
    {"1.2.840.10045.4.3.1", X509SignatureAlgorithm::kEcdsaWithSha224},
    {"1.2.840.10045.4.3.2", X509SignatureAlgorithm::kEcdsaWithSha256},
    {"1.2.840.10045.4.3.3", X509SignatureAlgorithm::kEcdsaWithSha384},
    {"1.2.840.10045.4.3.4", X509SignatureAlgorithm::kEcdsaWithSha512},
};

// Here and among the extensions, the maker's own identifiers are placeholders under 1.3.6.1.4.1.32473, the
// arc reserved for examples (RFC 5612).
inline constexpr X509OidEntry<X509PublicKeyAlgorithm> X509PublicKeyAlgorithms[] = {
    {"1.2.840.113549.1.1.1", X509PublicKeyAlgorithm::kRsa},
    {"1.2.840.10045.2.1", X509PublicKeyAlgorithm::kEc},
    {"1.3.6.1.4.1.32473.1.1", X509PublicKeyAlgorithm::kGroupKey1},
    {"1.3.6.1.4.1.32473.1.2", X509PublicKeyAlgorithm::kGroupKey2},
    {"1.3.6.1.4.1.32473.1.3", X509PublicKeyAlgorithm::kGroupKey3},
};

inline constexpr X509OidEntry<X509Curve> X509Curves[] = {
    {"1.2.840.10045.3.1.7", X509Curve::kP256},
};

inline constexpr X509OidEntry<X509NameAttribute> X509NameAttributes[] = {
    {"2.5.4.3", X509NameAttribute::kCommonName},
    {"2.5.4.6", X509NameAttribute::kCountry},
    {"2.5.4.7", X509NameAttribute::kLocality},
    {"2.5.4.8", X509NameAttribute::kStateOrProvince},
    {"2.5.4.10", X509NameAttribute::kOrganization},
    {"2.5.4.11", X509NameAttribute::kOrganizationalUnit},
    {"0.9.2342.19200300.100.1.1", X509NameAttribute::kUserId},
};

inline constexpr X509OidEntry<X509Extension> X509Extensions[] = {
    {"2.5.29.35", X509Extension::kAuthorityKeyId},
    {"2.5.29.18", X509Extension::kIssuerAltName},
    {"2.5.29.20", X509Extension::kCrlNumber},
    {"2.5.29.14", X509Extension::kSubjectKeyId},
    {"2.5.29.15", X509Extension::kKeyUsage},
    {"2.5.29.19", X509Extension::kBasicConstraints},
    {"2.5.29.31", X509Extension::kCrlDistributionPoints},
    {"2.5.29.32", X509Extension::kCertificatePolicies},
    {"1.3.6.1.4.1.32473.2.1", X509Extension::kMaker1},
    {"1.3.6.1.4.1.32473.2.2", X509Extension::kMaker2},
    {"1.3.6.1.4.1.32473.2.3", X509Extension::kMaker3},
    {"1.3.6.1.4.1.32473.2.4", X509Extension::kCertificateType},
    {"1.3.6.1.4.1.32473.2.5", X509Extension::kMaker5},
};

template <typename Id, size_t N>
constexpr std::optional<Id> X509LookupOid(std::string_view oid, const X509OidEntry<Id> (&table)[N]) {
  for (const X509OidEntry<Id>& entry : table) {
    if (entry.oid == oid) return entry.id;
  }
  return std::nullopt;
}

}  // namespace qiv
