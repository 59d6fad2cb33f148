// The life of a verifier context.

#include "groupsig/verifier.h"

#include <array>
#include <memory>
#include <utility>

#include "groupsig/factories.h"
#include "groupsig/octets.h"
#include "groupsig/revocation_list.h"

namespace qiv {
namespace {

// Each may be null.
struct Lists {
  const uint8_t* keys;
  const uint8_t* signatures;
  const uint8_t* groups;
};

// A list of this version or an older one passes, and so does a list that is not given.
bool IsNewer(const uint8_t* list) {
  return list && ZovaBlobHeader::Of(list).version > kZovaBlobVersion;
}

bool IsOtherThan(ZovaDataType type, const uint8_t* list) {
  return list && ZovaBlobHeader::Of(list).type != type;
}

// The order of the checks decides which status the caller sees when several headers are bad: a
// list that is too new is reported before a bad `precomp`, a list of the wrong type only after it.
ZovaStatus CheckHeaders(const uint8_t* params, const uint8_t* cert, const Lists& lists, bool precompute,
                        const uint8_t* precomp) {
  if (!ZovaBlobHeader::Of(params).IsCurrent(ZOVA_DATA_PARAMCERT)) return ZOVA_E_BAD_PARAMETER;
  if (!ZovaBlobHeader::Of(cert).IsCurrent(ZOVA_DATA_GRPCRT)) return ZOVA_E_BAD_PARAMETER;
  if (IsNewer(lists.groups) || IsNewer(lists.signatures) || IsNewer(lists.keys)) return ZOVA_E_FAILED;
  // With `precompute` the buffer is at most written to, so its old contents are not looked at.
  if (!precompute && !(precomp && ZovaBlobHeader::Of(precomp).IsCurrent(ZOVA_DATA_V_PRECMP))) {
    return ZOVA_E_BAD_PARAMETER;
  }
  if (IsOtherThan(ZOVA_DATA_KEYREVLIST, lists.keys) || IsOtherThan(ZOVA_DATA_GRPREVLIST, lists.groups) ||
      IsOtherThan(ZOVA_DATA_SIGREVLIST, lists.signatures)) {
    return ZOVA_E_FAILED;
  }
  return ZOVA_OK;
}

// The first two lists belong to a single group, which must be this one. The group list names many,
// and there a match is the reason to refuse.
ZovaStatus CheckGroup(const ZovaGroupId& id, const Lists& lists) {
  if (lists.keys && ZovaPrivRevList(lists.keys).GroupId() != id) return ZOVA_E_FAILED;
  if (lists.signatures && ZovaSigRevList(lists.signatures).GroupId() != id) return ZOVA_E_FAILED;
  if (lists.groups && ZovaGroupRevList(lists.groups).Contains(id)) return ZOVA_E_GROUP_REVOKED;
  return ZOVA_OK;
}

// The block changes owner because the two deleters differ: OwnedVerifier also runs the destructor,
// so it may only take a block in which a context has been constructed. Without memory it stays
// empty.
OwnedVerifier AllocateVerifier() {
  auto* const block = AllocateZeroed<ZovaVerifierContext>(sizeof(ZovaVerifierContext)).release();
  return OwnedVerifier(block ? std::construct_at(block) : nullptr);
}

// False only when there is a list and no memory for it.
template <typename List>
bool CopyList(const uint8_t* list, Owned<uint8_t>& copy) {
  if (!list) return true;
  // The length follows from the count in the list's own head. A ZovaPrivRevList with two entries
  // takes 16 + 2·32 + 64 = 144 bytes.
  const ByteView blob(list, List(list).Size());
  copy = AllocateZeroed<uint8_t>(blob.size());
  if (!copy) return false;
  std::ranges::copy(blob, copy.get());
  return true;
}

// In the order of a ZovaVerifierPrecomp.
std::array<Owned<PFXQElement>*, 3> PairingValues(ZovaVerifierContext& context) {
  // Writing and reading both walk this array, which keeps the two layouts the same. Changing the
  // order changes the format of the stored values.
  return {&context.e_h1_g2, &context.e_h2_g2, &context.e_h2_w};
}

// Must run before the values are computed or read, since both fill elements that already exist. It
// needs the parameters for their field.
bool CreatePairingValues(ZovaVerifierContext& context) {
  for (Owned<PFXQElement>* value : PairingValues(context)) {
    *value = ZovaGtElementCreate(nullptr, 0, context.params.gt_field);
    if (!*value) return false;
  }
  return true;
}

void ComputePairingValues(ZovaVerifierContext& context) {
  const ZovaParamsContext& params = context.params;
  PairingCompute(context.key.h1, params.g2, context.e_h1_g2, params.pairing);
  PairingCompute(context.key.h2, params.g2, context.e_h2_g2, params.pairing);
  PairingCompute(context.key.h2, context.key.w, context.e_h2_w, params.pairing);
}

void WritePairingValues(ZovaVerifierContext& context, uint8_t* precomp) {
  // The header takes 2 + 2 bytes and each value 2·3·32 = 192, which makes 4 + 3·192 = 580.
  ByteWriter writer({precomp, kZovaVerifierPrecompSize});
  writer.U16(kZovaBlobVersion);
  writer.U16(ZOVA_DATA_V_PRECMP);
  for (const Owned<PFXQElement>* value : PairingValues(context)) {
    ZovaGtElementToOctets(*value, writer.Reserve(kGtOctets).data(), kGtOctets, context.params.gt_field);
  }
}

bool ReadPairingValues(const uint8_t* precomp, ZovaVerifierContext& context) {
  ByteReader reader({precomp, kZovaVerifierPrecompSize});
  // CheckHeaders has already examined the header.
  reader.Skip(ZovaBlobHeader::kSize);
  for (const Owned<PFXQElement>* value : PairingValues(context)) {
    const uint8_t* const octets = reader.Bytes(kGtOctets).data();
    // Stops at the first value that is refused. The values before it are already set, so the
    // caller must discard the context.
    if (ZovaGtElementFromOctets(octets, kGtOctets, *value, context.params.gt_field) != CRYPTO_OK) {
      return false;
    }
  }
  return true;
}

}  // namespace

ZovaStatus ZovaVerifierCreate(const uint8_t* params, const uint8_t* cert, const uint8_t* key_list,
                              const uint8_t* signature_list, const uint8_t* group_list, bool precompute,
                              uint8_t* precomp, ZovaVerifierContext** context) {
  if (!params || !cert || !context) return ZOVA_E_NULL_ARGUMENT;
  const Lists lists = {.keys = key_list, .signatures = signature_list, .groups = group_list};
  // ZOVA_OK is zero, so only a failure enters the branch. Both checks work on the caller's blobs,
  // before anything is allocated.
  if (const ZovaStatus status = CheckHeaders(params, cert, lists, precompute, precomp)) return status;
  if (const ZovaStatus status = CheckGroup(ZovaCertGroupId(cert), lists)) return status;

  // Owns the context until the very end, so that every early return below frees whatever has been
  // built.
  OwnedVerifier verifier = AllocateVerifier();
  if (!verifier || !CopyList<ZovaPrivRevList>(key_list, verifier->key_list) ||
      !CopyList<ZovaSigRevList>(signature_list, verifier->signature_list)) {
    return ZOVA_E_NO_MEMORY;
  }
  // The parameters come first, because the group key is created from them and the pairing values
  // need their field.
  if (const ZovaStatus status = ZovaParamsCreate(params, &verifier->params)) return status;
  if (const ZovaStatus status = ZovaGroupPubKeyCreate(cert, &verifier->params, &verifier->key)) return status;
  if (!CreatePairingValues(*verifier)) return ZOVA_E_FAILED;

  if (precompute) {
    ComputePairingValues(*verifier);
    if (precomp) WritePairingValues(*verifier, precomp);
  } else if (!ReadPairingValues(precomp, *verifier)) {
    return ZOVA_E_FAILED;
  }
  *context = verifier.release();
  return ZOVA_OK;
}

ZovaStatus ZovaVerifierDelete(ZovaVerifierContext** context) {
  if (!context) return ZOVA_E_NULL_ARGUMENT;
  // The caller's pointer is cleared before anything is destroyed, so a second call finds null and
  // does nothing.
  const Owned<ZovaVerifierContext> block(std::exchange(*context, nullptr));
  // The destructor runs here, while `block` still holds the memory, which goes back on return.
  // Members are destroyed in reverse order, so the key and the pairing values go before the
  // parameters they were made with.
  if (block) std::destroy_at(block.get());
  return ZOVA_OK;
}

}  // namespace qiv
