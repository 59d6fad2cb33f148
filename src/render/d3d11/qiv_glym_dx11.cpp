#include "render/d3d11/qiv_glym_dx11.h"

#include <utility>

#include "platform/maker_ids.h"

namespace qiv {
namespace {

constexpr Dialect kDialect = {
    .class_name = "QivGLYMDX11",
    .null_pointer_event = trace::NullPointerPassed,
    .id =
        {
            .GetQivHardwareId = Function::QivGLYMDX11_GetQivHardwareId,
            .CanQivImageBeDisplayedInWindow = Function::QivGLYMDX11_CanQivImageBeDisplayedInWindow,
            .InitGfxService = Function::QivGLYMDX11_InitGfxService,
            .EstablishSession = Function::QivGLYMDX11_EstablishSession,
            .CloseSession = Function::QivGLYMDX11_CloseSession,
            .CreateD3DDevice = Function::QivGLYMDX11_CreateD3DDevice,
            .InitAuthSession = Function::QivGLYMDX11_InitAuthSession,
            .DestroyAuthSession = Function::QivGLYMDX11_DestroyAuthSession,
            .DestroyAuthChannel = Function::QivGLYMDX11_DestroyAuthChannel,
            .InitializeCryptoSession = Function::QivGLYMDX11_InitializeCryptoSession,
            .ConfigureCryptoSession = Function::QivGLYMDX11_ConfigureCryptoSession,
            .InitializeGLYMDevice = Function::QivGLYMDX11_InitializeGLYMDevice,
            .DoCryptoSession = Function::QivGLYMDX11_DoCryptoSession,
            .SetNewKey = Function::QivGLYMDX11_SetNewKey,
            .RefreshBackground = Function::QivGLYMDX11_RefreshBackground,
            .DisplayVideo = Function::QivGLYMDX11_DisplayVideo,
            .DoDecryptionBlt = Function::QivGLYMDX11_DoDecryptionBlt,
            .EraseClickEffect = Function::QivGLYMDX11_EraseClickEffect,
        },
    .query_call = "QueryAuthenticatedChannel",
    .device_handle_record = "D3D11_AUTHENTICATED_QUERY_DEVICE_HANDLE_OUTPUT",
    .initialize_device_failed = "GLYM InitializeDX11Devic failed result: %s\n",
    .create_glym_failed = "CreateGlym, GLYM service creation failed result: %s\n",
    .uninitialize_device_failed = nullptr,
    .labels_caps_line = false,
    .explains_refused_status_query = true,
};

}  // namespace

QivGLYMDX11::QivGLYMDX11(RendererSetup setup)
    : Renderer(kDialect, kSessionStatusQueryDX11, std::move(setup)) {}

QivGLYMDX11::~QivGLYMDX11() {
  ForgetScene();
  m_pRenderTargetView.Reset();
  m_pBackBuffer.Reset();
  if (m_pGlymDevice) m_pGlymDevice->UninitializeDevice();
  ReleaseResources();
}

}  // namespace qiv
