// Readers of single DER elements. Each takes its element from the front of a context and reports errors
// there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "glympath/x509/context.h"
#include "util/bytes.h"

namespace qiv {

namespace der_tag {

constexpr uint8_t kBoolean = 0x01;
constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kBitString = 0x03;
constexpr uint8_t kOctetString = 0x04;
constexpr uint8_t kNull = 0x05;
constexpr uint8_t kOid = 0x06;
constexpr uint8_t kEnumerated = 0x0A;
constexpr uint8_t kUtf8String = 0x0C;
constexpr uint8_t kPrintableString = 0x13;
constexpr uint8_t kUtcTime = 0x17;
constexpr uint8_t kGeneralizedTime = 0x18;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kSet = 0x31;

// The two forms of the context-specific tag [number].
constexpr uint8_t Primitive(uint8_t number) {
  return 0x80 | number;
}
constexpr uint8_t Constructed(uint8_t number) {
  return 0xA0 | number;
}

}  // namespace der_tag

struct DerElement {
  uint8_t tag = 0;
  ByteView content;
};

DerElement DerReadTagLength(X509Context& context);

// The content of the next element, which must have this tag.
ByteView DerRead(X509Context& context, uint8_t tag);
// Likewise for an element that nothing may follow.
ByteView DerReadLast(X509Context& context, uint8_t tag);

// The same two, giving a context over the content.
X509Context DerEnter(X509Context& context, uint8_t tag);
X509Context DerEnterLast(X509Context& context, uint8_t tag);

// How many elements remain; none is consumed.
size_t DerCountElements(X509Context context);

enum class DerAlign { Right, Left };

// Puts the content of an INTEGER, less its sign byte, into a zeroed field. Gives the bytes that it fills.
ByteView DerCopyInteger(const X509Context& context, ByteView content, MutableBytes field, DerAlign align);
ByteView DerReadInteger(X509Context& context, MutableBytes field, DerAlign align);
uint32_t DerReadSmallInteger(X509Context& context);

// An optional BOOLEAN: false, with nothing consumed, when something else or nothing comes next.
bool DerReadBoolean(X509Context& context);

void DerReadNull(X509Context& context);

// The dotted form of an OBJECT IDENTIFIER.
std::string DerOidToText(const X509Context& context, ByteView content);
std::string DerReadOid(X509Context& context);

}  // namespace qiv
