// The certificate parser on arbitrary bytes. A parse that succeeds must leave a result that can be read
// whole.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "glympath/x509/certificate.h"

namespace qiv {
namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The sanitizer knows the blocks of the arena but not the allocations in them, so this is checked by hand.
void RequireInArena(const X509Arena* arena, const void* data, size_t size) {
  if (size == 0) return;
  for (; arena; arena = arena->next) {
    const uintptr_t offset = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(arena);
    if (offset >= sizeof(X509Arena) && offset < arena->used) return Require(size <= arena->used - offset);
  }
  std::abort();
}

void CheckText(const X509Arena* arena, std::string_view text) {
  if (text.empty()) return;
  RequireInArena(arena, text.data(), text.size() + 1);
  Require(text.data()[text.size()] == '\0');
}

void CheckName(const X509Arena* arena, const X509Name& name) {
  for (const std::string_view text : {name.common_name, name.organization, name.country, name.locality,
                                      name.state_or_province, name.organizational_unit, name.user_id}) {
    CheckText(arena, text);
  }
}

void CheckCertificate(const X509Arena* arena, const X509Certificate& certificate) {
  CheckName(arena, certificate.issuer);
  CheckName(arena, certificate.subject);
  for (const ByteView bytes :
       {certificate.serial_number, certificate.public_key, certificate.issuer_unique_id,
        certificate.subject_unique_id, certificate.authority_key_id, certificate.subject_key_id}) {
    RequireInArena(arena, bytes.data(), bytes.size());
  }
  if (const X509RsaPublicKey* const key = certificate.RsaPublicKey()) {
    Require(sizeof *key + key->modulus_length + key->exponent_length == certificate.public_key.size());
  }
  for (const X509DistributionPoint& point : certificate.crl_distribution_points) {
    RequireInArena(arena, point.full_name.data(), point.full_name.size_bytes());
    for (const X509GeneralName& name : point.full_name) CheckText(arena, name.value);
  }
  Require(certificate.certificate_type <= kX509NoCertificateType);
}

void Fuzz(ByteView input) {
  UniqueX509ParseResult result;
  const X509Status status = X509ParseCertificate(input.data(), static_cast<uint32_t>(input.size()), &result);
  Require((status == X509Status::Ok) == (result != nullptr));
  if (!result) return;

  Require(result->certificate_length <= input.size());
  Require(result->tbs.data() > input.data() &&
          result->tbs.data() + result->tbs.size() < input.data() + result->certificate_length);
  CheckCertificate(result->arena, *result->certificate);
}

}  // namespace
}  // namespace qiv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qiv::Fuzz({data, size});
  return 0;
}
