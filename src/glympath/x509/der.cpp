#include "glympath/x509/der.h"

#include <algorithm>
#include <array>

namespace qiv {
namespace {

using enum X509Status;

// In a length byte the top bit announces more length bytes; in an OID, that the arc goes on.
constexpr uint8_t kMoreFollows = 0x80;
constexpr uint8_t kLowSevenBits = 0x7F;

constexpr size_t kShortHeaderSize = 2;
constexpr uint32_t kMaxLengthBytes = 4;
// Header and content together stay countable in 32 bits.
constexpr uint32_t kLengthLimit = 0xFFFFFFFF - kShortHeaderSize;

constexpr uint8_t kFalse = 0x00;
constexpr uint8_t kTrue = 0xFF;

constexpr size_t kMinOidSize = 2;
constexpr unsigned kSecondArcsPerFirst = 40;
constexpr size_t kMaxArcContinuations = 8;

uint32_t ReadLongLength(X509Context& context, uint32_t byte_count) {
  if (!context.Require(byte_count <= kMaxLengthBytes, TooManyLengthBytes)) return 0;
  uint32_t length = 0;
  for (const uint8_t byte : context.Take(byte_count)) length = length << 8 | byte;
  context.Require(length < kLengthLimit - byte_count, LengthOverflow);
  return length;
}

uint64_t ReadOidArc(X509Context& arcs) {
  uint64_t arc = 0;
  for (size_t continuations = 0; continuations <= kMaxArcContinuations; ++continuations) {
    if (!arcs.Require(!arcs.AtEnd(), OidArcTruncated)) return 0;
    const uint8_t byte = arcs.Take(1).front();
    arc = arc << 7 | (byte & kLowSevenBits);
    if (!(byte & kMoreFollows)) return arc;
  }
  arcs.Fail(OidArcTooLong);
  return 0;
}

}  // namespace

DerElement DerReadTagLength(X509Context& context) {
  ByteReader header(context.Take(kShortHeaderSize));
  const uint8_t tag = header.U8();
  uint32_t length = header.U8();
  if (length & kMoreFollows) length = ReadLongLength(context, length & kLowSevenBits);
  const ByteView content = context.Take(length);
  return context.Ok() ? DerElement{tag, content} : DerElement{};
}

ByteView DerRead(X509Context& context, uint8_t tag) {
  const DerElement element = DerReadTagLength(context);
  return context.Require(element.tag == tag, UnexpectedTag) ? element.content : ByteView{};
}

ByteView DerReadLast(X509Context& context, uint8_t tag) {
  const ByteView content = DerRead(context, tag);
  context.RequireEnd();
  return content;
}

X509Context DerEnter(X509Context& context, uint8_t tag) {
  return context.Inside(DerRead(context, tag));
}

X509Context DerEnterLast(X509Context& context, uint8_t tag) {
  return context.Inside(DerReadLast(context, tag));
}

size_t DerCountElements(X509Context context) {
  size_t count = 0;
  for (; !context.AtEnd(); ++count) DerReadTagLength(context);
  return context.Ok() ? count : 0;
}

ByteView DerCopyInteger(const X509Context& context, ByteView content, MutableBytes field, DerAlign align) {
  if (content.size() >= 2 && content.front() == 0) {
    content = content.subspan(1);
    context.Require(content.front() != 0, PaddedInteger);
  }
  if (!context.Require(content.size() <= field.size(), TooLong)) return {};

  const MutableBytes filled =
      align == DerAlign::Left ? field.first(content.size()) : field.last(content.size());
  std::ranges::fill(field, uint8_t{0});
  std::ranges::copy(content, filled.begin());
  return filled;
}

ByteView DerReadInteger(X509Context& context, MutableBytes field, DerAlign align) {
  return DerCopyInteger(context, DerRead(context, der_tag::kInteger), field, align);
}

uint32_t DerReadSmallInteger(X509Context& context) {
  std::array<uint8_t, sizeof(uint32_t)> field{};
  DerReadInteger(context, field, DerAlign::Right);
  return LoadBigEndian<uint32_t>(field.data());
}

bool DerReadBoolean(X509Context& context) {
  if (!context.NextIs(der_tag::kBoolean)) return false;
  const ByteView content = DerRead(context, der_tag::kBoolean);
  if (!context.Require(content.size() == 1, BadLength)) return false;
  context.Require(content.front() == kFalse || content.front() == kTrue, BadValue);
  return content.front() == kTrue;
}

void DerReadNull(X509Context& context) {
  context.Require(DerRead(context, der_tag::kNull).empty(), BadLength);
}

std::string DerOidToText(const X509Context& context, ByteView content) {
  if (!context.Require(content.size() >= kMinOidSize, OidTooShort)) return {};

  std::string text = std::to_string(content.front() / kSecondArcsPerFirst) + '.' +
                     std::to_string(content.front() % kSecondArcsPerFirst);
  X509Context arcs = context.Inside(content.subspan(1));
  while (!arcs.AtEnd()) text += '.' + std::to_string(ReadOidArc(arcs));
  return text;
}

std::string DerReadOid(X509Context& context) {
  return DerOidToText(context, DerRead(context, der_tag::kOid));
}

}  // namespace qiv
