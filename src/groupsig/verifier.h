// Verifies that a signature was made by some member of a group, and by none that has been revoked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "groupsig/group_key.h"

namespace qiv {

// A ZovaVerifierPrecomp is a header and the three pairing values of a context.
inline constexpr size_t kZovaVerifierPrecompSize = 580;

// A ZovaSignature is a basic signature. Against a signature revocation list, the list's version and count
// follow, and a ZovaNrProof for each of its entries.
inline constexpr size_t kZovaBasicSignatureSize = 569;
inline constexpr size_t kZovaNrProofSize = 160;

// Does not change once it is made, but its arithmetic serves one thread at a time.
struct ZovaVerifierContext {
  ZovaParamsContext params;
  ZovaGroupPubKey key;
  Owned<PFXQElement> e_h1_g2;
  Owned<PFXQElement> e_h2_g2;
  Owned<PFXQElement> e_h2_w;
  Owned<uint8_t> key_list;        // a copy of the ZovaPrivRevList, if there is one
  Owned<uint8_t> signature_list;  // and of the ZovaSigRevList
};

// Each list may be null; see revocation_list.h. Neither the certificate nor a list is authenticated.
//
// With `precompute` the pairing values are computed, and written to `precomp` if that is given. Without, they
// are read from `precomp`, which must have been written for the same parameters and group.
//
// A failure stores nothing. ZOVA_E_BAD_PARAMETER is for the header of the parameters, the certificate or
// `precomp`, ZOVA_E_FAILED for the header or group of a list, and ZOVA_E_GROUP_REVOKED for a group on
// `group_list`.
ZovaStatus ZovaVerifierCreate(const uint8_t* params, const uint8_t* cert, const uint8_t* key_list,
                              const uint8_t* signature_list, const uint8_t* group_list, bool precompute,
                              uint8_t* precomp, ZovaVerifierContext** context);

// Leaves the caller's pointer null, and accepts one that is.
ZovaStatus ZovaVerifierDelete(ZovaVerifierContext** context);

struct DeleteVerifier {
  void operator()(ZovaVerifierContext* context) const { ZovaVerifierDelete(&context); }
};
using OwnedVerifier = std::unique_ptr<ZovaVerifierContext, DeleteVerifier>;

// ZOVA_OK for a valid signature of a member in good standing; anything else rejects it. With a `base_name`
// the signature must have been made for that name, which lets two signatures of one member be linked.
ZovaStatus ZovaVerify(const ZovaVerifierContext* context, const uint8_t* message, uint32_t message_length,
                      const uint8_t* base_name, uint32_t base_name_length, const uint8_t* signature,
                      size_t signature_length);

// Checks the proof that the signer of (B, K) is not that of the list entry (Bi, Ki).
ZovaStatus ZovaVerifyNonRevokedProof(const ZovaVerifierContext* context, Context<const PFECPoint> b,
                                     Context<const PFECPoint> k, Context<const PFECPoint> bi,
                                     Context<const PFECPoint> ki, const uint8_t* message,
                                     uint32_t message_length, const uint8_t* proof);

}  // namespace qiv
