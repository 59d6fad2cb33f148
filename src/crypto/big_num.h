// Signed integers of any size, each in one buffer of the caller's (see context.h). Unless an operation says
// that it checks, its result must fit the room of the number that receives it. An operand's value stays as it
// is, but its work buffer may be written, so a number serves one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/context.h"
#include "crypto/words.h"

namespace qiv {

enum class NumberSign : uint32_t { Negative = 0, Positive = 1 };
enum class NumberOrder : uint32_t { Equal = 0, Greater = 1, Less = 2 };

struct BigNum {
  static constexpr uint32_t kId = 0x4249474E;

  uint32_t id;
  NumberSign sign;  // zero is positive
  int32_t size;     // the trimmed length; 0 until a value is set
  int32_t room;
  Word* value;   // room + 1 words; long division needs the spare one
  Word* buffer;  // room + 1 words of work space
};

constexpr uint32_t BigNumBytes(int words) {
  constexpr uint32_t kHeaderAndSlack = sizeof(BigNum) + alignof(BigNum);
  return RoundUp(kHeaderAndSlack + 2 * (words + 1) * kWordBytes, 16);
}

CryptoStatus BigNumContextSize(int words, uint32_t* size);
CryptoStatus BigNumInit(int words, Context<BigNum> number);
CryptoStatus BigNumInitWord(Context<BigNum> number, NumberSign sign, Word word);
CryptoStatus BigNumCapacity(Context<const BigNum> number, int* room);

CryptoStatus BigNumSet(NumberSign sign, int n, const Word* words, Context<BigNum> number);
CryptoStatus BigNumGet(NumberSign* sign, int* size, Word* words, Context<const BigNum> number);

// These two give the length in bits, 0 for zero. Any output may be null.
CryptoStatus BigNumView(NumberSign* sign, int* bits, const Word** words, Context<const BigNum> number);
CryptoStatus BigNumExport(NumberSign* sign, int* bits, Word* words, Context<const BigNum> number);

// The magnitude as a big-endian string. One that is too long for `length` gives CRYPTO_E_OUTPUT_TOO_SHORT.
CryptoStatus BigNumFromOctets(const uint8_t* octets, int length, Context<BigNum> number);
CryptoStatus BigNumToOctets(uint8_t* octets, int length, Context<const BigNum> number);

CryptoStatus BigNumCompareZero(Context<const BigNum> number, NumberOrder* result);
CryptoStatus BigNumCompare(Context<const BigNum> a, Context<const BigNum> b, NumberOrder* result);

// In these four, `r` may be either operand or both. A result that does not fit gives CRYPTO_E_OVERFLOW and
// leaves `r` without a meaningful value.
CryptoStatus BigNumAdd(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r);
CryptoStatus BigNumSub(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r);
CryptoStatus BigNumMul(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r);
CryptoStatus BigNumMulAdd(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> r);  // r += a * b

// Rounds towards zero; either result may be `a`. A zero divisor gives CRYPTO_E_BAD_ARGUMENT.
CryptoStatus BigNumDivide(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> quotient,
                          Context<BigNum> remainder);

// A result in [0, |m|); `r` may be `a`. A zero modulus gives CRYPTO_E_BAD_MODULUS.
CryptoStatus BigNumMod(Context<const BigNum> a, Context<const BigNum> m, Context<BigNum> r);

// Of the magnitudes. Two zeros give CRYPTO_E_BAD_ARGUMENT.
CryptoStatus BigNumGcd(Context<const BigNum> a, Context<const BigNum> b, Context<BigNum> gcd);

// r = 1/|a| mod m, or CRYPTO_E_BAD_MODULUS when the two share a factor. `r` is a third number, with room for
// the longer operand. The words of `m` change during the call.
CryptoStatus BigNumModInverse(Context<const BigNum> a, Context<const BigNum> m, Context<BigNum> r);

// What follows works on the records themselves, from inside other operations.

// Lays out and initialises the next number of a context.
BigNum* BigNumPlace(int words, ContextLayout& layout);

// Shared by all threads; no operation writes them or their buffers.
const BigNum* BigNumOne();
const BigNum* BigNumTwo();

inline bool BigNumIsZero(const BigNum* number) {
  return number->size == 1 && number->value[0] == 0;
}

// Of the magnitude.
inline bool BigNumIsOne(const BigNum* number) {
  return number->size == 1 && number->value[0] == 1;
}

inline bool BigNumIsOdd(const BigNum* number) {
  return (number->value[0] & 1) != 0;
}

int BigNumSign(const BigNum* number);                       // 1, 0 or -1
int BigNumCompareSigned(const BigNum* a, const BigNum* b);  // has the sign of a - b

// Makes a number of the first `n` words of its value array, once an operation has written them.
inline void BigNumFinish(BigNum* number, int n, NumberSign sign = NumberSign::Positive) {
  number->size = WordsTrimLength(number->value, n);
  number->sign = BigNumIsZero(number) ? NumberSign::Positive : sign;
}

// These four zero the rest of the room.
void BigNumSetZero(BigNum* number);
BigNum* BigNumSetWord(BigNum* number, Word word);
BigNum* BigNumSetPowerOfTwo(BigNum* number, int exponent);  // null, and no change, when it does not fit
void BigNumCopy(const BigNum* src, BigNum* dst);

// A pool of temporaries of one size. An operation is given the head by value, takes what it needs from its
// copy and passes that copy on, so everything is free again when it returns.
struct BigNumScratchList {
  BigNumScratchList* next;
  BigNum* number;
};

uint32_t BigNumScratchListSize(int bits, int count);

// Returns the head.
BigNumScratchList* BigNumScratchListInit(int bits, int count, Context<BigNumScratchList> buffer);

// Null when the list is empty.
inline BigNum* BigNumScratchListTake(BigNumScratchList** head) {
  if (!*head) return nullptr;
  BigNum* const number = (*head)->number;
  *head = (*head)->next;
  return number;
}

template <size_t N>
std::array<BigNum*, N> BigNumScratchListTakeMany(BigNumScratchList** head) {
  std::array<BigNum*, N> numbers;
  for (BigNum*& number : numbers) number = BigNumScratchListTake(head);
  return numbers;
}

}  // namespace qiv
