// The readers of the larger fields of a certificate. Each takes its element from the front of a context.
#pragma once

#include <cstddef>
#include <optional>

#include "glympath/x509/certificate.h"
#include "glympath/x509/context.h"
#include "glympath/x509/der.h"

namespace qiv {

// An AlgorithmIdentifier from `table`. Parameters, where there are any, go to `read_parameters`; without such
// a reader they must be NULL.
template <typename Id, size_t N>
Id X509ParseAlgorithmIdentifier(X509Context& context, const X509OidEntry<Id> (&table)[N],
                                void (*read_parameters)(X509Context&, Id) = nullptr) {
  X509Context identifier = DerEnter(context, der_tag::kSequence);
  const std::optional<Id> id = X509LookupOid(DerReadOid(identifier), table);
  if (!identifier.Require(id.has_value(), X509Status::UnknownAlgorithm)) return {};
  if (identifier.AtEnd()) return *id;

  if (read_parameters) {
    read_parameters(identifier, *id);
  } else {
    DerReadNull(identifier);
  }
  return *id;
}

void X509ParseValidity(X509Context& tbs, X509Certificate& certificate);
void X509ParseSubjectPublicKeyInfo(X509Context& tbs, X509Certificate& certificate);

// The unique identifiers and the extensions, which end the signed part.
void X509ParseTbsOptionalFields(X509Context& tbs, X509Certificate& certificate);

}  // namespace qiv
