// The content-protection declarations of Direct3D that MinGW's headers lack. They also compile under
// CINTERFACE.
//
// The records of the Direct3D 9 authenticated channel have the layout of their Direct3D 11 namesakes in
// d3d11.h, which serve for both.
#pragma once

#include <d3d9.h>

namespace qiv {

inline constexpr GUID IID_IDirect3D9ExOverlayExtension = {
    0x187aeb13, 0xaaf5, 0x4c59, {0x87, 0x6d, 0xe0, 0x59, 0x08, 0x8c, 0x0d, 0xf8}};
inline constexpr GUID IID_IDirect3DDevice9Video = {
    0x26dc4561, 0xa1ee, 0x4ae7, {0x96, 0xda, 0x11, 0x8a, 0x36, 0xc0, 0xec, 0x95}};
inline constexpr GUID IID_IDirect3DAuthenticatedChannel9 = {
    0xff24beee, 0xda21, 0x4beb, {0x98, 0xb5, 0xd2, 0xf8, 0x99, 0xf9, 0x8a, 0xf9}};
inline constexpr GUID IID_IDirect3DCryptoSession9 = {
    0xfa0ab799, 0x7a9c, 0x48ca, {0x8c, 0x5b, 0x23, 0x7e, 0x71, 0xa5, 0x44, 0x34}};

// Commands and queries of the authenticated channel; the same under Direct3D 9 and 11.
inline constexpr GUID kConfigureInitialize = {
    0x06114bdb, 0x3523, 0x470a, {0x8d, 0xca, 0xfb, 0xc2, 0x84, 0x51, 0x54, 0xf0}};
inline constexpr GUID kConfigureCryptoSession = {
    0x6346cc54, 0x2cfc, 0x4ad4, {0x82, 0x24, 0xd1, 0x58, 0x37, 0xde, 0x77, 0x00}};
inline constexpr GUID kQueryDeviceHandle = {
    0xec1c539d, 0x8cff, 0x4e2a, {0xbc, 0xc4, 0xf5, 0x69, 0x2f, 0x99, 0xf4, 0x80}};

}  // namespace qiv

inline constexpr DWORD D3DPRESENT_UPDATECOLORKEY = 0x80;

enum D3DAUTHENTICATEDCHANNELTYPE { D3DAUTHENTICATEDCHANNEL_DRIVER_HARDWARE = 3 };

struct D3DENCRYPTED_BLOCK_INFO {
  UINT NumEncryptedBytesAtBeginning;
  UINT NumBytesInSkipPattern;
  UINT NumBytesInEncryptPattern;
};

// clang-format off
#undef INTERFACE

#define INTERFACE IDirect3D9ExOverlayExtension
DECLARE_INTERFACE_(IDirect3D9ExOverlayExtension, IUnknown) {
  STDMETHOD(QueryInterface)(THIS_ REFIID iid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)(THIS) PURE;
  STDMETHOD_(ULONG, Release)(THIS) PURE;
  STDMETHOD(CheckDeviceOverlayType)(THIS_ UINT adapter, D3DDEVTYPE type, UINT width, UINT height,
                                    D3DFORMAT format, D3DDISPLAYMODEEX* mode, D3DDISPLAYROTATION rotation,
                                    D3DOVERLAYCAPS* caps) PURE;
};
#undef INTERFACE

#define INTERFACE IDirect3DAuthenticatedChannel9
DECLARE_INTERFACE_(IDirect3DAuthenticatedChannel9, IUnknown) {
  STDMETHOD(QueryInterface)(THIS_ REFIID iid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)(THIS) PURE;
  STDMETHOD_(ULONG, Release)(THIS) PURE;
  STDMETHOD(GetCertificateSize)(THIS_ UINT* size) PURE;
  STDMETHOD(GetCertificate)(THIS_ UINT size, BYTE* certificate) PURE;
  STDMETHOD(NegotiateKeyExchange)(THIS_ UINT size, void* data) PURE;
  STDMETHOD(Query)(THIS_ UINT input_size, const void* input, UINT output_size, void* output) PURE;
  STDMETHOD(Configure)(THIS_ UINT input_size, const void* input, void* output) PURE;
};
#undef INTERFACE

#define INTERFACE IDirect3DCryptoSession9
DECLARE_INTERFACE_(IDirect3DCryptoSession9, IUnknown) {
  STDMETHOD(QueryInterface)(THIS_ REFIID iid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)(THIS) PURE;
  STDMETHOD_(ULONG, Release)(THIS) PURE;
  STDMETHOD(GetCertificateSize)(THIS_ UINT* size) PURE;
  STDMETHOD(GetCertificate)(THIS_ UINT size, BYTE* certificate) PURE;
  STDMETHOD(NegotiateKeyExchange)(THIS_ UINT size, void* data) PURE;
  STDMETHOD(EncryptionBlt)(THIS_ IDirect3DSurface9* source, IDirect3DSurface9* destination, UINT size,
                           void* iv) PURE;
  STDMETHOD(DecryptionBlt)(THIS_ IDirect3DSurface9* source, IDirect3DSurface9* destination, UINT size,
                           D3DENCRYPTED_BLOCK_INFO* blocks, void* content_key, void* iv) PURE;
  STDMETHOD(GetSurfacePitch)(THIS_ IDirect3DSurface9* surface, UINT* pitch) PURE;
  STDMETHOD(StartSessionKeyRefresh)(THIS_ void* random, UINT size) PURE;
  STDMETHOD(FinishSessionKeyRefresh)(THIS) PURE;
  STDMETHOD(GetEncryptionBltKey)(THIS_ void* key, UINT size) PURE;
};
#undef INTERFACE

#define INTERFACE IDirect3DDevice9Video
DECLARE_INTERFACE_(IDirect3DDevice9Video, IUnknown) {
  STDMETHOD(QueryInterface)(THIS_ REFIID iid, void** object) PURE;
  STDMETHOD_(ULONG, AddRef)(THIS) PURE;
  STDMETHOD_(ULONG, Release)(THIS) PURE;
  STDMETHOD(GetContentProtectionCaps)(THIS_ const GUID* crypto_type, const GUID* profile,
                                      D3DCONTENTPROTECTIONCAPS* caps) PURE;
  STDMETHOD(CreateAuthenticatedChannel)(THIS_ D3DAUTHENTICATEDCHANNELTYPE type,
                                        IDirect3DAuthenticatedChannel9** channel, HANDLE* handle) PURE;
  STDMETHOD(CreateCryptoSession)(THIS_ const GUID* crypto_type, const GUID* profile,
                                 IDirect3DCryptoSession9** session, HANDLE* handle) PURE;
};
#undef INTERFACE

// clang-format on
