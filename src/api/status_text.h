// The texts of QIVStatusToString.
#pragma once

#include <cstdint>
#include <string_view>

namespace qiv {

// The English text of a status code; "Invalid status" for a value that is none.
std::wstring_view StatusText(uint32_t status);

}  // namespace qiv
