// The optional end of the signed part: the unique identifiers, and the six extensions that are kept.
#include "glympath/x509/fields.h"

namespace qiv {
namespace {

using enum X509Status;
using der_tag::Constructed;
using der_tag::Primitive;

constexpr uint8_t kIssuerUniqueIdTag = Primitive(1);
constexpr uint8_t kSubjectUniqueIdTag = Primitive(2);
constexpr uint8_t kExtensionsTag = Constructed(3);

constexpr uint8_t kWrappedKeyIdTag = Constructed(0);
constexpr uint8_t kAuthorityIssuerTag = Primitive(1);
constexpr uint8_t kAuthoritySerialTag = Primitive(2);
constexpr size_t kAuthorityKeyIdSize = 20;

constexpr uint8_t kPointNameTag = Constructed(0);
constexpr uint8_t kReasonsTag = Primitive(1);
constexpr uint8_t kCrlIssuerTag = Constructed(2);
constexpr uint8_t kFullNameTag = Constructed(0);
constexpr uint8_t kRelativeNameTag = Constructed(1);

constexpr uint8_t kMaxUnusedBits = 7;

ByteView ParseUniqueId(X509Context& tbs, uint8_t tag) {
  if (!tbs.NextIs(tag)) return {};
  const ByteView bit_string = DerRead(tbs, tag);
  if (!tbs.Require(bit_string.size() >= 2, OutOfRange)) return {};
  return tbs.CopyBytes(bit_string.subspan(1));  // less the count of unused bits
}

// The authority may not be named by issuer and serial number; both are tolerated while they are empty.
void ParseAuthorityIssuerAndSerial(X509Context& identifier) {
  if (identifier.NextIs(kAuthorityIssuerTag)) {
    identifier.Require(DerRead(identifier, kAuthorityIssuerTag).empty(), Unsupported);
    identifier.Require(!identifier.AtEnd(), UnexpectedTag);
  }
  identifier.Require(DerRead(identifier, kAuthoritySerialTag).empty(), Unsupported);
  identifier.RequireEnd();
}

ByteView X509ParseAuthorityKeyId(X509Context value) {
  X509Context identifier = DerEnterLast(value, der_tag::kSequence);
  DerElement key_id = DerReadTagLength(identifier);
  if (key_id.tag == kWrappedKeyIdTag) {
    X509Context wrapper = identifier.Inside(key_id.content);
    key_id.content = DerRead(wrapper, der_tag::kOctetString);
  }
  identifier.Require(key_id.content.size() == kAuthorityKeyIdSize, OutOfRange);
  if (!identifier.AtEnd()) ParseAuthorityIssuerAndSerial(identifier);
  return value.CopyBytes(key_id.content);
}

ByteView X509ParseSubjectKeyId(const X509Context& value) {
  return value.CopyBytes(value.Rest());
}

uint16_t X509ParseKeyUsage(X509Context value) {
  ByteReader bit_string(DerReadLast(value, der_tag::kBitString));
  const uint8_t unused_bits = bit_string.U8();
  const size_t size = bit_string.Rest().size();
  value.Require(size == sizeof(uint8_t) || size == sizeof(uint16_t), BadStructure);
  if (!value.Require(unused_bits <= kMaxUnusedBits, OutOfRange)) return 0;

  const uint16_t bits = size == sizeof(uint8_t) ? bit_string.U8() : bit_string.U16();
  return static_cast<uint16_t>(bits >> unused_bits);
}

X509BasicConstraints X509ParseBasicConstraints(X509Context value) {
  X509Context fields = DerEnterLast(value, der_tag::kSequence);
  X509BasicConstraints constraints{};
  constraints.is_ca = DerReadBoolean(fields);
  if (!fields.AtEnd()) constraints.path_length = DerReadSmallInteger(fields);
  fields.RequireEnd();
  return constraints;
}

// Reads all the elements of a context into an array in the arena.
template <typename Entry>
std::span<const Entry> ParseList(X509Context list, Entry (*parse_entry)(X509Context&)) {
  const std::span<Entry> entries = list.Allocate<Entry>(DerCountElements(list));
  for (Entry& entry : entries) entry = parse_entry(list);
  list.Require(list.AtEnd(), MoreThanCounted);
  return entries;
}

std::string_view ParseGeneralNameValue(const X509Context& names, X509GeneralName::Type type,
                                       ByteView content) {
  using enum X509GeneralName::Type;
  switch (type) {
    case Rfc822Name:
    case DnsName:
    case Uri:
    case IpAddress:
      return names.CopyText(AsText(content));
    case RegisteredId:
      return names.CopyText(DerOidToText(names, content));
    default:
      return "";
  }
}

X509GeneralName ParseGeneralName(X509Context& names) {
  const DerElement element = DerReadTagLength(names);
  const auto type = static_cast<X509GeneralName::Type>(element.tag - Primitive(0));
  if (!names.Require(element.tag >= Primitive(0) && type <= X509GeneralName::Type::RegisteredId,
                     OutOfRange)) {
    return {};
  }
  return {type, static_cast<uint32_t>(element.content.size()),
          ParseGeneralNameValue(names, type, element.content)};
}

std::span<const X509GeneralName> X509ParseGeneralNames(const X509Context& names) {
  return ParseList(names, ParseGeneralName);
}

void RefuseReasonsAndCrlIssuer(const X509Context& point) {
  point.Require(!point.NextIs(kReasonsTag) && !point.NextIs(kCrlIssuerTag), Unsupported);
}

X509DistributionPoint ParseDistributionPoint(X509Context& points) {
  X509Context point = DerEnter(points, der_tag::kSequence);
  RefuseReasonsAndCrlIssuer(point);
  X509Context name = DerEnter(point, kPointNameTag);
  name.Require(!name.NextIs(kRelativeNameTag), Unsupported);
  const X509DistributionPoint parsed = {X509ParseGeneralNames(DerEnterLast(name, kFullNameTag))};
  RefuseReasonsAndCrlIssuer(point);
  point.Require(point.AtEnd(), UnexpectedTag);
  return parsed;
}

std::span<const X509DistributionPoint> X509ParseCrlDistributionPoints(X509Context value) {
  return ParseList(DerEnterLast(value, der_tag::kSequence), ParseDistributionPoint);
}

uint32_t X509ParseCertTypeExtension(X509Context value) {
  const ByteView type = DerRead(value, der_tag::kEnumerated);
  if (!value.Require(type.size() == 1, BadStructure)) return kX509NoCertificateType;
  value.Require(type.front() < kX509NoCertificateType, OutOfRange);
  return type.front();
}

void ParseExtensionValue(X509Extension extension, const X509Context& value, X509Certificate& certificate) {
  switch (extension) {
    case X509Extension::AuthorityKeyId:
      certificate.authority_key_id = X509ParseAuthorityKeyId(value);
      break;
    case X509Extension::SubjectKeyId:
      certificate.subject_key_id = X509ParseSubjectKeyId(value);
      break;
    case X509Extension::KeyUsage:
      certificate.key_usage = X509ParseKeyUsage(value);
      break;
    case X509Extension::BasicConstraints:
      certificate.basic_constraints = X509ParseBasicConstraints(value);
      break;
    case X509Extension::CrlDistributionPoints:
      certificate.crl_distribution_points = X509ParseCrlDistributionPoints(value);
      break;
    case X509Extension::CertificateType:
      certificate.certificate_type = X509ParseCertTypeExtension(value);
      break;
    default:
      break;
  }
}

void X509ParseExtension(X509Context& extensions, X509Certificate& certificate) {
  X509Context fields = DerEnter(extensions, der_tag::kSequence);
  const std::optional<X509Extension> extension = X509LookupOid(DerReadOid(fields), X509Extensions);
  DerReadBoolean(fields);  // "critical" is not enforced
  const X509Context value = DerEnterLast(fields, der_tag::kOctetString);
  if (extension) ParseExtensionValue(*extension, value, certificate);
}

}  // namespace

void X509ParseTbsOptionalFields(X509Context& tbs, X509Certificate& certificate) {
  certificate.issuer_unique_id = ParseUniqueId(tbs, kIssuerUniqueIdTag);
  certificate.subject_unique_id = ParseUniqueId(tbs, kSubjectUniqueIdTag);
  if (tbs.AtEnd()) return;

  X509Context wrapper = DerEnter(tbs, kExtensionsTag);
  X509Context extensions = DerEnterLast(wrapper, der_tag::kSequence);
  while (!extensions.AtEnd()) X509ParseExtension(extensions, certificate);
  tbs.RequireEnd();
}

}  // namespace qiv
