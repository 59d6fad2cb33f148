// The public key of a group, as its certificate gives it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "groupsig/blob.h"
#include "groupsig/params.h"

namespace qiv {

// A ZovaGroupCertBlob is a header, the group id and the coordinates of H1, H2 and W.
inline constexpr size_t kZovaGroupCertBlobSize = 328;

struct ZovaGroupPubKey {
  ZovaGroupId group_id;

  Owned<PFECPoint> h1;
  Owned<PFECPoint> h2;
  Owned<PFXECPoint> w;

  Owned<PFElement> h1x;
  Owned<PFElement> h1y;
  Owned<PFElement> h2x;
  Owned<PFElement> h2y;
  Owned<PFXElement> wx;
  Owned<PFXElement> wy;

  // As the certificate has them, not reduced.
  FqWords h1x_words;
  FqWords h1y_words;
  FqWords h2x_words;
  FqWords h2y_words;
  Fq3Words wx_words;
  Fq3Words wy_words;
};

ZovaGroupId ZovaCertGroupId(const uint8_t* cert);

// Coordinates are reduced modulo q12; the points are not tested against their curves. `params` must outlive
// the key. After ZOVA_E_NO_MEMORY the key holds the objects that could be made.
ZovaStatus ZovaGroupPubKeyCreate(const uint8_t* cert, const ZovaParamsContext* params, ZovaGroupPubKey* key);

// Frees the objects, as the end of the key's life also does. `key` may be null.
void ZovaGroupPubKeyDelete(ZovaGroupPubKey* key);

}  // namespace qiv
