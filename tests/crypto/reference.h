// OpenSSL's integers as the reference, and the operands on which ours are compared with them.
#pragma once

#include <openssl/bn.h>

#include <memory>
#include <random>
#include <string>

#include "crypto/number.h"

namespace qiv::test {

BN_CTX* ReferenceContext();

class Integer {
 public:
  Integer() : Integer("0") {}
  Integer(const std::string& hex);
  Integer(const char* hex) : Integer(std::string(hex)) {}

  static Integer PowerOfTwo(int exponent);

  BIGNUM* Get() const { return m_value.get(); }
  std::string Hex() const;
  int WordCount() const { return std::max(WordsForBits(BN_num_bits(Get())), 1); }

  Integer operator+(const Integer& other) const;
  Integer operator-(const Integer& other) const;
  Integer operator*(const Integer& other) const;
  Integer operator/(const Integer& other) const;  // rounds towards zero
  Integer Mod(const Integer& m) const;            // never negative
  Integer Gcd(const Integer& other) const;
  Integer ModInverse(const Integer& m) const;
  Integer ModExp(const Integer& exponent, const Integer& m) const;

 private:
  std::shared_ptr<BIGNUM> m_value;
};

// A fixed sequence of operands. Half of them are made of words such as 0, 1 and all ones, which reach the
// carries and corrections that random words all but never do.
class OperandSource {
 public:
  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(m_random); }
  Words NextWords(int count);
  Integer Next(int words) { return HexOf(NextWords(words)); }
  Integer NextSigned(int words) { return Between(0, 1) ? Next(words) : Integer() - Next(words); }

 private:
  std::mt19937 m_random{20240229};
};

}  // namespace qiv::test
