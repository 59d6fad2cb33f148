// Why the certificate parser refuses its input.
#pragma once

#include <cstdint>

namespace qiv {

enum class X509Status : uint32_t {
  kOk = 0,

  // The encoding.
  kUnexpectedTag = 1,
  kTruncated = 2,  // the data ends inside an element
  kOidTooShort = 3,
  kTooLong = 4,  // an integer or a string does not fit its field
  kTooManyLengthBytes = 5,
  kLengthOverflow = 6,
  kOidArcTruncated = 7,
  kOidArcTooLong = 8,
  kPaddedInteger = 9,  // two leading zero bytes
  kBadLength = 11,
  kBadValue = 12,

  // The certificate.
  kOutOfMemory = 100,   // more than a block of the arena can hold
  kBadStructure = 101,  // an element does not fill its container, or a time has a wrong length
  kUnknownAlgorithm = 102,
  kOutOfRange = 103,
  kMoreThanCounted = 104,
  kNullArgument = 105,
  kUnsupported = 106,
  kBadKeyLength = 107,
};

}  // namespace qiv
