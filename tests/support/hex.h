// Byte strings written out in tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qiv::test {

using Bytes = std::vector<uint8_t>;

// White space is ignored; an odd number of digits has a leading zero understood.
Bytes FromHex(std::string_view text);

// Lower case, without separators.
std::string ToHex(std::span<const uint8_t> bytes);

}  // namespace qiv::test
