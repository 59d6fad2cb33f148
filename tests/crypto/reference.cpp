/*
 * Wraps OpenSSL's BIGNUM in Integer objects and makes up the operands for comparisons. The
 * arithmetic goes through Compute, which hands the OpenSSL function a fresh result and turns a
 * failure into an exception. Operations that need scratch space share one BN_CTX, created on first
 * use, so they must not run on several threads at once.
 */
#include "crypto/reference.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

namespace qiv::test {
namespace {

// Calls an OpenSSL function whose first parameter is its result.
template <typename Function, typename... Arguments>
Integer Compute(Function function, Arguments... arguments) {
  // Copies of an Integer share one BIGNUM, so the result needs an object of its own; writing into
  // an operand would change its copies too.
  Integer result;
  // A division by zero or an inverse that does not exist ends here.
  if (!function(result.Get(), arguments...)) throw std::runtime_error("the reference has no result");
  return result;
}

}  // namespace

BN_CTX* ReferenceContext() {
  static const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> context(BN_CTX_new(), BN_CTX_free);
  return context.get();
}

Integer::Integer(const std::string& hex) {
  BIGNUM* value = nullptr;
  // Given a null pointer, BN_hex2bn allocates the number, which m_value then owns.
  BN_hex2bn(&value, hex.c_str());
  m_value.reset(value, BN_free);
}

Integer Integer::PowerOfTwo(int exponent) {
  return Compute(BN_set_bit, exponent);
}

std::string Integer::Hex() const {
  if (BN_is_zero(Get())) return "0";
  char* const text = BN_bn2hex(Get());
  std::string hex(text);
  OPENSSL_free(text);

  const size_t first_digit = hex.starts_with('-') ? 1 : 0;
  // BN_bn2hex writes whole bytes, so there is at most one zero to drop: "-0A" ends up as "-a".
  if (hex[first_digit] == '0') hex.erase(first_digit, 1);
  std::ranges::transform(hex, hex.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return hex;
}

Integer Integer::operator+(const Integer& other) const {
  return Compute(BN_add, Get(), other.Get());
}

Integer Integer::operator-(const Integer& other) const {
  return Compute(BN_sub, Get(), other.Get());
}

Integer Integer::operator*(const Integer& other) const {
  return Compute(BN_mul, Get(), other.Get(), ReferenceContext());
}

Integer Integer::operator/(const Integer& other) const {
  // The null stands for the remainder, which is not wanted.
  return Compute(BN_div, nullptr, Get(), other.Get(), ReferenceContext());
}

Integer Integer::Mod(const Integer& m) const {
  return Compute(BN_nnmod, Get(), m.Get(), ReferenceContext());
}

Integer Integer::Gcd(const Integer& other) const {
  return Compute(BN_gcd, Get(), other.Get(), ReferenceContext());
}

Integer Integer::ModInverse(const Integer& m) const {
  return Compute(BN_mod_inverse, Get(), m.Get(), ReferenceContext());
}

Integer Integer::ModExp(const Integer& exponent, const Integer& m) const {
  return Compute(BN_mod_exp, Get(), exponent.Get(), m.Get(), ReferenceContext());
}

Words OperandSource::NextWords(int count) {
  constexpr Word kEdges[] = {0, 0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF};
  // Drawn once per call, so an operand is made entirely of edge words or entirely of random ones.
  // 0 and 0xFFFFFFFF are listed twice and each make up a quarter of the edge draws, which favours
  // long carries.
  const bool from_edges = Between(0, 1);
  Words words(count);
  for (Word& word : words) {
    word = from_edges ? kEdges[m_random() % std::size(kEdges)] : static_cast<Word>(m_random());
  }
  return words;
}

}  // namespace qiv::test
