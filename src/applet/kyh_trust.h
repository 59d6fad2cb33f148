// Deciding whether a file may be loaded as the host interface library.
#pragma once

#include <windows.h>

namespace qiv {

// The file's Authenticode signature is valid, though its certificate may have expired, and is the maker's.
bool IsSignedByMaker(const wchar_t* path);

// The result of WinVerifyTrust, asked without any dialog or network access.
LONG VerifyFileSignature(const wchar_t* path, DWORD& last_error);

// The signer's name contains the expected one, in any case. A null or empty name stands for the maker's.
bool CheckSignerName(const wchar_t* path, const wchar_t* expected_name, DWORD& last_error);

}  // namespace qiv
