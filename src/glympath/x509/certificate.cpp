#include "glympath/x509/certificate.h"

#include "glympath/x509/fields.h"

namespace qiv {
namespace {

using enum X509Status;

// With this much beyond the size of the input, the first block of the arena holds a typical result.
constexpr uint64_t kArenaHeadroom = 358;
constexpr uint32_t kArenaAlignment = 32;

constexpr uint8_t kVersionTag = der_tag::Constructed(0);
constexpr uint32_t kVersionWhenAbsent = 1;

uint32_t X509ParseVersion(X509Context& tbs) {
  if (!tbs.NextIs(kVersionTag)) return kVersionWhenAbsent;
  X509Context version = DerEnter(tbs, kVersionTag);
  return DerReadSmallInteger(version);
}

ByteView X509ParseSerialNumber(X509Context& tbs) {
  const MutableBytes serial_number = tbs.Allocate<uint8_t>(kX509SerialNumberSize);
  DerReadInteger(tbs, serial_number, DerAlign::Right);
  return serial_number;
}

std::string_view& SlotOf(X509Name& name, X509NameAttribute attribute) {
  static constexpr std::string_view X509Name::*kSlotsByAttribute[] = {
      &X509Name::common_name,       &X509Name::country,      &X509Name::locality,
      &X509Name::state_or_province, &X509Name::organization, &X509Name::organizational_unit,
      &X509Name::user_id,
  };
  static_assert(std::size(kSlotsByAttribute) == std::size(X509NameAttributes));
  return name.*kSlotsByAttribute[static_cast<size_t>(attribute)];
}

void ParseRelativeName(X509Context& names, X509Name& name) {
  X509Context set = DerEnter(names, der_tag::kSet);
  set.Require(!set.AtEnd(), BadStructure);
  X509Context pair = DerEnterLast(set, der_tag::kSequence);

  const std::optional<X509NameAttribute> attribute = X509LookupOid(DerReadOid(pair), X509NameAttributes);
  const DerElement value = DerReadTagLength(pair);
  pair.Require(value.tag == der_tag::kPrintableString || value.tag == der_tag::kUtf8String, UnexpectedTag);
  if (attribute) SlotOf(name, *attribute) = pair.CopyText(AsText(value.content));
}

X509Name X509ParseName(X509Context& tbs) {
  X509Name name;
  X509Context names = DerEnter(tbs, der_tag::kSequence);
  while (!names.AtEnd()) ParseRelativeName(names, name);
  return name;
}

void X509ParseTbsCertificate(X509Context& body, X509Certificate& certificate) {
  X509Context tbs = DerEnter(body, der_tag::kSequence);
  certificate.version = X509ParseVersion(tbs);
  certificate.serial_number = X509ParseSerialNumber(tbs);
  certificate.tbs_signature_algorithm = X509ParseAlgorithmIdentifier(tbs, X509SignatureAlgorithms);
  certificate.issuer = X509ParseName(tbs);
  X509ParseValidity(tbs, certificate);
  certificate.subject = X509ParseName(tbs);
  X509ParseSubjectPublicKeyInfo(tbs, certificate);
  certificate.certificate_type = kX509NoCertificateType;
  X509ParseTbsOptionalFields(tbs, certificate);
}

// What a context has passed over since its rest was `before`.
ByteView ReadSince(ByteView before, const X509Context& context) {
  return before.first(before.size() - context.Rest().size());
}

void X509ParseCertificateBody(X509Context input, X509ParseResult& result) {
  const ByteView whole_input = input.Rest();
  X509Context body = DerEnter(input, der_tag::kSequence);
  result.certificate_length = static_cast<uint32_t>(ReadSince(whole_input, input).size());

  X509Certificate* const certificate = body.Allocate<X509Certificate>(1).data();
  if (!certificate) return;
  result.certificate = certificate;

  const ByteView whole_body = body.Rest();
  X509ParseTbsCertificate(body, *certificate);
  result.tbs = ReadSince(whole_body, body);
  certificate->signature_algorithm = X509ParseAlgorithmIdentifier(body, X509SignatureAlgorithms);
}

}  // namespace

X509Status X509ParseCertificate(const uint8_t* der, uint32_t length, UniqueX509ParseResult* result) {
  if (!der || !result) return NullArgument;

  UniqueX509Arena arena = X509ArenaCreate(length + kArenaHeadroom, kArenaAlignment);
  if (!arena) return OutOfMemory;

  X509Status status = Ok;
  const X509Context input({der, length}, *arena, status);
  X509ParseResult* const parsed = input.Allocate<X509ParseResult>(1).data();
  if (parsed) X509ParseCertificateBody(input, *parsed);
  if (status != Ok) return status;

  parsed->arena = arena.release();
  result->reset(parsed);
  return Ok;
}

}  // namespace qiv
