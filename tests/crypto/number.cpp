/*
 * Converts between hexadecimal text and the library's numbers, so that tests can state operands
 * and results as text. HexOf for a BigNum goes through the overload for words and checks the
 * number's form on the way. The constructor from text delegates to the one that only makes room,
 * then loads the magnitude and sets the sign last.
 */
#include "crypto/number.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/hex.h"

namespace qiv::test {
namespace {

std::string_view Digits(std::string_view hex) {
  // With nothing but signs and zeros the search gives npos, which substr would reject by throwing;
  // min turns it into an empty view.
  return hex.substr(std::min(hex.find_first_not_of("-0"), hex.size()));
}

}  // namespace

std::string HexOf(const BigNum* number) {
  const std::string magnitude = HexOf(Words(number->value, number->value + number->size));
  // Nine digits are 36 bits and need two words; zero is the digit "0" and needs one.
  EXPECT_EQ(number->size, WordsForBits(4 * Length(magnitude))) << magnitude;
  EXPECT_LE(number->size, number->room) << magnitude;
  if (number->sign == NumberSign::Positive) return magnitude;

  EXPECT_EQ(number->sign, NumberSign::Negative);
  EXPECT_NE(magnitude, "0");
  return "-" + magnitude;
}

std::string HexOf(const Words& words) {
  Bytes octets(kWordBytes * words.size());
  WordsWriteOctets(octets.data(), Length(octets), words.data(), Length(words));
  const std::string digits(Digits(ToHex(octets)));
  return digits.empty() ? "0" : digits;
}

Number::Number(int room) : ContextBuffer(BigNumContextSize, room) {
  BigNumInit(room, *this);
}

Number::Number(std::string_view hex, int room)
    : Number(std::max(room, WordsForBits(4 * Length(Digits(hex))))) {
  const Bytes octets = FromHex(Digits(hex));
  BigNumFromOctets(octets.data(), Length(octets), *this);
  if (hex.starts_with('-')) Get()->sign = NumberSign::Negative;
}

}  // namespace qiv::test
