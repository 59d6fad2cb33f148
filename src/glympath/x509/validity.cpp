// The two times between which a certificate is valid.
#include <charconv>

#include "glympath/x509/fields.h"

namespace qiv {
namespace {

using enum X509Status;

constexpr size_t kFieldDigits = 2;
constexpr size_t kShortYearDigits = 2;
constexpr size_t kFullYearDigits = 4;
constexpr size_t kMonthToMinuteDigits = 4 * kFieldDigits;
constexpr size_t kUtcZoneSize = std::string_view("Z").size();
constexpr size_t kOffsetZoneSize = std::string_view("+hhmm").size();

// The widths of the fields of X509Time.
constexpr uint32_t kFourBits = 0xF;
// Holds 0 to 63, enough for a day up to 31, an hour up to 23, and a minute or second up to 59.
constexpr uint32_t kSixBits = 0x3F;

// UTCTime covers the hundred years before this one; GeneralizedTime is for this one and later.
constexpr uint32_t kFirstGeneralizedYear = 2050;

// The number that the next `digits` characters begin with.
uint32_t ReadDecimal(ByteReader& text, size_t digits) {
  // Moves the reader on by the full width, however many of the characters turn out to be digits.
  const std::string_view field = AsText(text.Bytes(digits));
  // from_chars leaves its output alone when it finds no digit, so this zero is then the result.
  uint32_t value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

// Reads the zone from the end of a time and gives the digits before it.
ByteView ParseZone(const X509Context& context, ByteView text, size_t year_digits, X509Time& time) {
  // With a year of two digits a time has from 2 + 8 + 1 = 11 to 2 + 8 + 2 + 5 = 17 characters;
  // with four digits, from 13 to 19. The lower bound also makes sure that the five characters read
  // below exist.
  const size_t shortest = year_digits + kMonthToMinuteDigits + kUtcZoneSize;
  const size_t longest = year_digits + kMonthToMinuteDigits + kFieldDigits + kOffsetZoneSize;
  if (!context.Require(text.size() >= shortest && text.size() <= longest, BadStructure)) return {};

  ByteReader offset(text.last(kOffsetZoneSize));
  const uint8_t sign = offset.U8();
  // In "2401011200Z" the last five characters are "1200Z", so the supposed sign is a digit and no
  // offset is seen.
  const bool has_offset = sign == '+' || sign == '-';
  time.utc = text.back() == 'Z';
  // Exactly one of the two zones must be there. This refuses a time with no zone as well as one
  // like "+010Z", which shows both.
  if (!context.Require(has_offset != time.utc, BadValue)) return {};
  if (time.utc) return text.first(text.size() - kUtcZoneSize);

  time.ahead_of_utc = sign == '+';
  time.offset_hours = ReadDecimal(offset, kFieldDigits) & kSixBits;
  time.offset_minutes = ReadDecimal(offset, kFieldDigits) & kSixBits;
  return text.first(text.size() - kOffsetZoneSize);
}

// MMDDhhmm, and ss where the time has seconds.
void ParseMonthToSecond(const X509Context& context, ByteReader digits, X509Time& time) {
  // The reader is passed by value, already past the year, so what remains is the rest of the
  // digits. Lengths that ParseZone lets through, such as nine digits here, are caught by the test
  // that follows.
  const size_t count = digits.Rest().size();
  context.Require(count == kMonthToMinuteDigits || count == kMonthToMinuteDigits + kFieldDigits,
                  BadStructure);
  time.month = ReadDecimal(digits, kFieldDigits) & kFourBits;
  time.day = ReadDecimal(digits, kFieldDigits) & kSixBits;
  time.hour = ReadDecimal(digits, kFieldDigits) & kSixBits;
  time.minute = ReadDecimal(digits, kFieldDigits) & kSixBits;
  // For a time without seconds the reader is already at its end here.
  time.second = ReadDecimal(digits, kFieldDigits) & kSixBits;
}

X509Time X509ParseUtcTime(const X509Context& context, ByteView text) {
  X509Time time{};
  ByteReader digits(ParseZone(context, text, kShortYearDigits, time));
  const uint32_t year = 2000 + ReadDecimal(digits, kShortYearDigits);
  // "49" becomes 2049, while "50" first becomes 2050 and is then moved back to 1950.
  time.year = static_cast<uint16_t>(year < kFirstGeneralizedYear ? year : year - 100);
  ParseMonthToSecond(context, digits, time);
  return time;
}

X509Time X509ParseGeneralizedTime(const X509Context& context, ByteView text) {
  X509Time time{};
  ByteReader digits(ParseZone(context, text, kFullYearDigits, time));
  time.year = static_cast<uint16_t>(ReadDecimal(digits, kFullYearDigits));
  // X.509 profiles demand UTCTime up to 2049, so an earlier year in this form is refused even
  // though it could be represented.
  context.Require(time.year >= kFirstGeneralizedYear, BadValue);
  ParseMonthToSecond(context, digits, time);
  return time;
}

// A time is a choice between two types, so the tag is read first and decides the parser. Both
// parsers get the content only and report failures through `validity`.
X509Time ParseTime(X509Context& validity) {
  const DerElement element = DerReadTagLength(validity);
  if (element.tag == der_tag::kUtcTime) return X509ParseUtcTime(validity, element.content);
  if (element.tag == der_tag::kGeneralizedTime) return X509ParseGeneralizedTime(validity, element.content);
  validity.Fail(UnexpectedTag);
  return {};
}

}  // namespace

void X509ParseValidity(X509Context& tbs, X509Certificate& certificate) {
  X509Context validity = DerEnter(tbs, der_tag::kSequence);
  // The encoding carries no names for the two times; their order alone tells the start from the
  // end.
  certificate.not_before = ParseTime(validity);
  certificate.not_after = ParseTime(validity);
  validity.RequireEnd();
}

}  // namespace qiv
