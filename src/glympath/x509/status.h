// Why the certificate parser refuses its input.
#pragma once

#include <cstdint>

namespace qiv {

enum class X509Status : uint32_t {
  Ok = 0,

  // The encoding.
  UnexpectedTag = 1,
  Truncated = 2,  // the data ends inside an element
  OidTooShort = 3,
  TooLong = 4,  // an integer or a string does not fit its field
  TooManyLengthBytes = 5,
  LengthOverflow = 6,
  OidArcTruncated = 7,
  OidArcTooLong = 8,
  PaddedInteger = 9,  // two leading zero bytes
  BadLength = 11,
  BadValue = 12,

  // The certificate.
  OutOfMemory = 100,   // more than a block of the arena can hold
  BadStructure = 101,  // an element does not fill its container, or a time has a wrong length
  UnknownAlgorithm = 102,
  OutOfRange = 103,
  MoreThanCounted = 104,
  NullArgument = 105,
  Unsupported = 106,
  BadKeyLength = 107,
};

}  // namespace qiv
