// The scheme's data as whole files, which hold an item's bytes and nothing else. Without a path, an item has
// a default name by its type, in the current directory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "groupsig/blob.h"
#include "groupsig/status.h"

namespace qiv {

// Never null: a type without a name gives "invalidtype.dat".
const char* ZovaDataFileName(ZovaDataType type, const char* path);

// `size` comes in as the room in `buffer` and goes out as the file's length. A file that does not fit gives
// ZOVA_E_NO_MEMORY, one that would fit a missing buffer ZOVA_E_BAD_PARAMETER.
ZovaStatus ZovaReadFile(const char* path, uint8_t* buffer, size_t* size);
ZovaStatus ZovaReadDataFile(ZovaDataType type, uint8_t* buffer, size_t* size, const char* path);

// Replaces the file. Writing nothing leaves it empty, and counts as ZOVA_E_FILE_IO.
ZovaStatus ZovaWriteDataFile(ZovaDataType type, const uint8_t* buffer, size_t size, const char* path);

}  // namespace qiv
