// The object identifiers that the certificate parser knows, and the ids by which it reports them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qiv {

// The numbers follow the order of declaration, so an id inserted in the middle shifts the later
// ones. The first is zero, which is also what X509ParseAlgorithmIdentifier returns for an
// identifier it refuses, so an id means something only while the context reports no failure.
enum class X509SignatureAlgorithm : uint32_t {
  Md2WithRsa,
  Md4WithRsa,
  Md5WithRsa,
  Sha1WithRsa,
  RsaOaep,
  Mgf1,
  OaepLabel,
  RsaPss,
  Sha256WithRsa,
  Sha384WithRsa,
  Sha512WithRsa,
  Sha224WithRsa,
  EcdsaWithSha1,
  EcdsaWithSha224,
  EcdsaWithSha256,
  EcdsaWithSha384,
  EcdsaWithSha512,
};

// Chooses the key reader in ParseKey, where the three group keys share one. Rsa is zero, so a
// refused identifier also comes back as Rsa.
enum class X509PublicKeyAlgorithm : uint32_t { Rsa, Ec, GroupKey1, GroupKey2, GroupKey3 };

// A further curve needs an entry in X509Curves and also a point size of its own, since kPointSize
// is fixed at 64 bytes.
enum class X509Curve : uint32_t { P256 };

enum class X509NameAttribute : uint32_t {
  CommonName,
  Country,
  Locality,
  StateOrProvince,
  Organization,
  OrganizationalUnit,
  UserId,
};

// These numbers are independent of the order of X509Extensions: SubjectKeyId is 6 here but stands
// fourth in that table.
enum class X509Extension : uint32_t {
  AuthorityKeyId,
  IssuerAltName,
  CrlNumber,
  Maker1,
  Maker2,
  Maker3,
  SubjectKeyId,
  KeyUsage,
  BasicConstraints,
  CrlDistributionPoints,
  CertificatePolicies,
  CertificateType,
  Maker5,
};

template <typename Id>
struct X509OidEntry {
  // Dotted decimal text, compared character by character, so it must be spelled exactly as the DER
  // reader spells a decoded identifier. In the tables below it views a string literal, which lasts
  // as long as the program.
  std::string_view oid;
  Id id;
};

// The entries for OAEP, MGF1 and the OAEP label lie in the same PKCS #1 arc as the RSA signatures,
// but name no signature scheme themselves.
inline constexpr X509OidEntry<X509SignatureAlgorithm> X509SignatureAlgorithms[] = {
    {"1.2.840.113549.1.1.2", X509SignatureAlgorithm::Md2WithRsa},
    {"1.2.840.113549.1.1.3", X509SignatureAlgorithm::Md4WithRsa},
    {"1.2.840.113549.1.1.4", X509SignatureAlgorithm::Md5WithRsa},
    {"1.2.840.113549.1.1.5", X509SignatureAlgorithm::Sha1WithRsa},
    {"1.2.840.113549.1.1.7", X509SignatureAlgorithm::RsaOaep},
    {"1.2.840.113549.1.1.8", X509SignatureAlgorithm::Mgf1},
    {"1.2.840.113549.1.1.9", X509SignatureAlgorithm::OaepLabel},
    {"1.2.840.113549.1.1.10", X509SignatureAlgorithm::RsaPss},
    {"1.2.840.113549.1.1.11", X509SignatureAlgorithm::Sha256WithRsa},
    {"1.2.840.113549.1.1.12", X509SignatureAlgorithm::Sha384WithRsa},
    {"1.2.840.113549.1.1.13", X509SignatureAlgorithm::Sha512WithRsa},
    {"1.2.840.113549.1.1.14", X509SignatureAlgorithm::Sha224WithRsa},
    {"1.2.840.10045.4.1", X509SignatureAlgorithm::EcdsaWithSha1},
    {"1.2.840.10045.4.3.1", X509SignatureAlgorithm::EcdsaWithSha224},
    {"1.2.840.10045.4.3.2", X509SignatureAlgorithm::EcdsaWithSha256},
    {"1.2.840.10045.4.3.3", X509SignatureAlgorithm::EcdsaWithSha384},
    {"1.2.840.10045.4.3.4", X509SignatureAlgorithm::EcdsaWithSha512},
};

// Here and among the extensions, the maker's own identifiers are placeholders under 1.3.6.1.4.1.32473, the
// arc reserved for examples (RFC 5612).
inline constexpr X509OidEntry<X509PublicKeyAlgorithm> X509PublicKeyAlgorithms[] = {
    {"1.2.840.113549.1.1.1", X509PublicKeyAlgorithm::Rsa},
    {"1.2.840.10045.2.1", X509PublicKeyAlgorithm::Ec},
    {"1.3.6.1.4.1.32473.1.1", X509PublicKeyAlgorithm::GroupKey1},
    {"1.3.6.1.4.1.32473.1.2", X509PublicKeyAlgorithm::GroupKey2},
    {"1.3.6.1.4.1.32473.1.3", X509PublicKeyAlgorithm::GroupKey3},
};

inline constexpr X509OidEntry<X509Curve> X509Curves[] = {
    {"1.2.840.10045.3.1.7", X509Curve::P256},
};

inline constexpr X509OidEntry<X509NameAttribute> X509NameAttributes[] = {
    {"2.5.4.3", X509NameAttribute::CommonName},
    {"2.5.4.6", X509NameAttribute::Country},
    {"2.5.4.7", X509NameAttribute::Locality},
    {"2.5.4.8", X509NameAttribute::StateOrProvince},
    {"2.5.4.10", X509NameAttribute::Organization},
    {"2.5.4.11", X509NameAttribute::OrganizationalUnit},
    {"0.9.2342.19200300.100.1.1", X509NameAttribute::UserId},
};

inline constexpr X509OidEntry<X509Extension> X509Extensions[] = {
    {"2.5.29.35", X509Extension::AuthorityKeyId},
    {"2.5.29.18", X509Extension::IssuerAltName},
    {"2.5.29.20", X509Extension::CrlNumber},
    {"2.5.29.14", X509Extension::SubjectKeyId},
    {"2.5.29.15", X509Extension::KeyUsage},
    {"2.5.29.19", X509Extension::BasicConstraints},
    {"2.5.29.31", X509Extension::CrlDistributionPoints},
    {"2.5.29.32", X509Extension::CertificatePolicies},
    {"1.3.6.1.4.1.32473.2.1", X509Extension::Maker1},
    {"1.3.6.1.4.1.32473.2.2", X509Extension::Maker2},
    {"1.3.6.1.4.1.32473.2.3", X509Extension::Maker3},
    {"1.3.6.1.4.1.32473.2.4", X509Extension::CertificateType},
    {"1.3.6.1.4.1.32473.2.5", X509Extension::Maker5},
};

// The table is taken as a reference to an array, so its length and the id type are deduced from
// the argument. Only a whole match counts: "1.2.840.10045.3.1.7" gives P256 from X509Curves, while
// its prefix "1.2.840.10045.3.1" gives nothing.
template <typename Id, size_t N>
constexpr std::optional<Id> X509LookupOid(std::string_view oid, const X509OidEntry<Id> (&table)[N]) {
  for (const X509OidEntry<Id>& entry : table) {
    // The first match wins, so a second entry with the same text would have no effect.
    if (entry.oid == oid) return entry.id;
  }
  // An empty optional keeps an unknown identifier apart from the id whose value is zero.
  return std::nullopt;
}

}  // namespace qiv
