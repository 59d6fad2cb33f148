// Direct3D objects with nothing behind them but a crypto session, for testing the protected path without a
// display. The caller owns the one reference to each.
#pragma once

struct ID3D11CryptoSession;
struct ID3D11Device;
struct ID3D11DeviceContext;
struct ID3D11VideoContext;
struct IDirect3DCryptoSession9;
struct IDirect3DDevice9;

namespace sim {

struct BareDirect3D9 {
  IDirect3DDevice9* device;
  IDirect3DCryptoSession9* crypto_session;
};

struct BareDirect3D11 {
  ID3D11Device* device;
  ID3D11DeviceContext* context;
  ID3D11VideoContext* video_context;
  ID3D11CryptoSession* crypto_session;
};

BareDirect3D9 CreateBareDirect3D9();
BareDirect3D11 CreateBareDirect3D11();

}  // namespace sim
