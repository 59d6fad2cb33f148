// Finding the folder of the host interface library in the registry. All keys lie under HKEY_LOCAL_MACHINE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qiv {

// The host service's folder, with environment variables expanded, or else the loader's, normalised. Empty
// when neither is registered; nothing when the expansion fails.
std::optional<std::wstring> FindKyhFolder();

// The folder registered under the host service's key or one of its subkeys; empty when there is none.
std::wstring GetKyhFileLocale();

// A value's data as a text, whatever its type; empty when absent. The name's case counts.
std::wstring FindRegValueString(const std::wstring& key_path, std::wstring_view value_name);

// The path of the first subkey of the service's key that has the value; empty when none has.
std::wstring FindKyhServiceSubkey(std::wstring_view value_name);

// Reads the loader's folder, terminated. *size is the buffer's size in bytes and becomes the text's length in
// characters. Returns 0 or -1.
int32_t ReadOvkFileLocale(wchar_t* buffer, uint32_t* size);

// Trims white space and backslashes from the end, and moves the path from the 32-bit program folder to the
// native one. *capacity, in characters, becomes the length of the result before any cut. Returns 0 or -1.
int32_t NormalizeInstallPath(wchar_t* buffer, uint32_t* capacity);

}  // namespace qiv
