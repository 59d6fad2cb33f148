// Everything by which the library recognises the platform's maker and addresses its driver.
//
// The vendor id and the GUIDs are placeholders that the simulator shares. To run on real hardware, put the
// maker's values here.
#pragma once

#include <guiddef.h>

#include <cstdint>

namespace qiv {

// A graphics adapter is the maker's when it has this PCI vendor id and its lower-cased description has this
// text.
inline constexpr uint32_t kMakerVendorId = 0xA7E5;
inline constexpr wchar_t kMakerAdapterText[] = L"arvex";

// Part of the name of whoever signed the host interface library, in any case.
inline constexpr wchar_t kMakerSignerName[] = L"Arvex";

// The crypto type of a crypto session. Under Direct3D 11 it is the key-exchange type too.
inline constexpr GUID kCryptoTypeDX11 = {
    0x2b9456d7, 0xcc3b, 0x44ac, {0xb4, 0x51, 0x1e, 0x88, 0xe9, 0x27, 0x13, 0x73}};
inline constexpr GUID kCryptoTypeDX9 = {
    0xf4463d87, 0x513b, 0x4ba3, {0x95, 0x1f, 0x5d, 0x58, 0x5e, 0x30, 0x90, 0x33}};

// The authenticated-channel query that tells whether the protected session is alive.
inline constexpr GUID kSessionStatusQueryDX11 = {
    0xb01b2541, 0xa99f, 0x476e, {0x8a, 0xb3, 0x34, 0xa3, 0xcd, 0x30, 0xd6, 0x19}};
inline constexpr GUID kSessionStatusQueryDX9 = {
    0xd4b030c6, 0xa63f, 0x46ac, {0xaf, 0xa0, 0x20, 0x6d, 0xb8, 0xce, 0xbd, 0xca}};

// The protected-path functions that travel under a GUID of their own, and the GUID of all others.
inline constexpr GUID GUID_GLYM_KEY_EXCHANGE = {
    0x5ba1f085, 0x0778, 0x4e55, {0x98, 0xc1, 0xcc, 0x1b, 0xcf, 0x9c, 0x37, 0xf2}};
inline constexpr GUID GUID_GLYM_KEY_EXCHANGE_HEAVY = {
    0x286d8945, 0xafc7, 0x4cc6, {0xae, 0x6f, 0xf6, 0x9e, 0xf3, 0x57, 0x62, 0x37}};
inline constexpr GUID GUID_GLYM_KEY_EXCHANGE_ID = {
    0x9ae29070, 0x908a, 0x47d6, {0xaf, 0xdf, 0x39, 0x06, 0x6e, 0xa6, 0x4c, 0xb2}};
inline constexpr GUID GUID_ARVEX_PROPRIETARY_FUNCTION = {
    0x26f334ab, 0xe10d, 0x4c8f, {0xb6, 0xbf, 0x23, 0x3c, 0x7e, 0x54, 0xc9, 0x91}};

// The auxiliary decoder, and the protected-path accelerator that it offers.
inline constexpr GUID GUID_GLYM_AUX_DECODER = {
    0x6a9d43d0, 0x15a7, 0x4e5c, {0x9d, 0x50, 0xc0, 0xde, 0x0e, 0x19, 0x2f, 0x4a}};
inline constexpr GUID GUID_GLYM_ACCEL_SERVICE = {
    0xce81c83f, 0xd308, 0x42b2, {0xb8, 0x5c, 0x08, 0x91, 0x0d, 0xc2, 0xdd, 0x2f}};

}  // namespace qiv
