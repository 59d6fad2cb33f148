// The kinds of data of the scheme, and the header that opens each. All integers in a blob are big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "util/bytes.h"

namespace qiv {

enum ZovaDataType : uint32_t {
  ZOVA_DATA_PARAMCERT = 0,
  ZOVA_DATA_GRPPRIVKEY = 2,
  ZOVA_DATA_M_PRIVKEY = 3,
  ZOVA_DATA_M_COMP_PRIVKEY = 4,
  ZOVA_DATA_BASICSIG = 5,
  ZOVA_DATA_PRECOMPUTEDSIG = 6,
  ZOVA_DATA_M_PRECMP = 7,
  ZOVA_DATA_V_PRECMP = 8,
  ZOVA_DATA_ROOTVERIFYKEY = 9,
  ZOVA_DATA_ROOTSIGNKEY = 10,
  ZOVA_DATA_SIG = 11,
  ZOVA_DATA_GRPCRT = 12,
  ZOVA_DATA_KEYREVLIST = 13,
  ZOVA_DATA_SIGREVLIST = 14,
  ZOVA_DATA_GRPREVLIST = 15,
  ZOVA_DATA_M_PARTKEY = 16,
  ZOVA_DATA_PRNGSTATE = 17,
  ZOVA_DATA_USEDGIDS = 18,
  ZOVA_DATA_ALLOWEDNAMES = 19,
  ZOVA_DATA_REKEYSEED = 20,
  ZOVA_DATA_COMP_REKEYSEED = 21,
};

inline constexpr uint16_t kZovaBlobVersion = 1;

struct ZovaBlobHeader {
  static constexpr size_t kSize = 4;

  static ZovaBlobHeader Of(const uint8_t* blob) {
    ByteReader reader({blob, kSize});
    return {.version = reader.U16(), .type = reader.U16()};
  }

  bool IsCurrent(ZovaDataType expected) const { return version == kZovaBlobVersion && type == expected; }

  uint16_t version;
  uint16_t type;
};

// Compared byte for byte.
using ZovaGroupId = std::array<uint8_t, 4>;

}  // namespace qiv
