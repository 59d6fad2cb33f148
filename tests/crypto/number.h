// Big numbers in tests, written in hexadecimal with an optional minus sign.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "crypto/big_num.h"
#include "support/context_buffer.h"

namespace qiv::test {

using Words = std::vector<Word>;

template <typename Container>
int Length(const Container& container) {
  return static_cast<int>(container.size());
}

// Lower case, without leading zeros. Fails the test unless the size is trimmed and a zero is positive.
std::string HexOf(const BigNum* number);
std::string HexOf(const Words& words);

class Number : public ContextBuffer<BigNum> {
 public:
  // Without a value.
  explicit Number(int room);

  // With at least `room` words of room, and no more than that needs.
  explicit Number(std::string_view hex, int room = 1);

  std::string Hex() const { return HexOf(Get()); }
  Words Magnitude() const { return {Get()->value, Get()->value + Get()->size}; }
};

}  // namespace qiv::test
