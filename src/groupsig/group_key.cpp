#include "groupsig/group_key.h"

#include "groupsig/factories.h"
#include "groupsig/octets.h"

namespace qiv {
namespace {

void ReadCert(const uint8_t* cert, ZovaGroupPubKey& key) {
  ByteReader reader({cert, kZovaGroupCertBlobSize});
  reader.Skip(ZovaBlobHeader::kSize);
  reader.CopyTo(key.group_id);
  ReadValues(reader, key.h1x_words);
  ReadValues(reader, key.h1y_words);
  ReadValues(reader, key.h2x_words);
  ReadValues(reader, key.h2y_words);
  ReadValues(reader, key.wx_words);
  ReadValues(reader, key.wy_words);
}

// An element of the extension field refuses a coefficient that is not below q, so they are reduced first.
Owned<PFXElement> CreateReduced(Fq3Words words, const FiniteField& field) {
  for (int at = 0; at < kFq3Words; at += kFqWords) {
    PFReduceCore(&words[at], kFqWords, &words[at], *field.base);
  }
  return ZovaFq3ElementCreate(&field, words.data(), kFq3Words);
}

bool CreateObjects(const ZovaParamsContext& params, ZovaGroupPubKey& key) {
  key.h1x = ZovaFqElementCreate(key.h1x_words.data(), kFqWords, params.q12_field);
  key.h1y = ZovaFqElementCreate(key.h1y_words.data(), kFqWords, params.q12_field);
  key.h2x = ZovaFqElementCreate(key.h2x_words.data(), kFqWords, params.q12_field);
  key.h2y = ZovaFqElementCreate(key.h2y_words.data(), kFqWords, params.q12_field);
  key.wx = CreateReduced(key.wx_words, *params.q12_cubed_field);
  key.wy = CreateReduced(key.wy_words, *params.q12_cubed_field);
  key.h1 = ZovaFqPointCreate(params.g1_curve);
  key.h2 = ZovaFqPointCreate(params.g1_curve);
  key.w = ZovaFq3PointCreate(params.g2_curve);
  return key.h1x && key.h1y && key.h2x && key.h2y && key.wx && key.wy && key.h1 && key.h2 && key.w;
}

}  // namespace

ZovaGroupId ZovaCertGroupId(const uint8_t* cert) {
  ByteReader reader({cert, kZovaGroupCertBlobSize});
  ZovaGroupId id{};
  reader.Skip(ZovaBlobHeader::kSize);
  reader.CopyTo(id);
  return id;
}

ZovaStatus ZovaGroupPubKeyCreate(const uint8_t* cert, const ZovaParamsContext* params, ZovaGroupPubKey* key) {
  if (!cert || !params || !key) return ZOVA_E_NULL_ARGUMENT;
  ReadCert(cert, *key);
  if (!CreateObjects(*params, *key)) return ZOVA_E_NO_MEMORY;

  PFECPointSet(key->h1x, key->h1y, key->h1, params->g1_curve);
  PFECPointSet(key->h2x, key->h2y, key->h2, params->g1_curve);
  PFXECPointSet(key->wx, key->wy, key->w, params->g2_curve);
  return ZOVA_OK;
}

void ZovaGroupPubKeyDelete(ZovaGroupPubKey* key) {
  if (key) *key = {};
}

}  // namespace qiv
