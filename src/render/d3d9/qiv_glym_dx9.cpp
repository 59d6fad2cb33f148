/*
 * Ties the shared Renderer code to the Direct3D 9Ex class at construction and releases the
 * graphics objects at destruction. The base receives a constant table of trace ids and message
 * texts, so that shared operations report under this class's name.
 */
#include "render/d3d9/qiv_glym_dx9.h"

#include <utility>

#include "platform/maker_ids.h"

namespace qiv {
namespace {

// The initialisers have to keep the order in which Dialect declares its members. One that is left
// out still compiles and becomes zero, which for a text or the event function means a null
// pointer.
constexpr Dialect kDialect = {
    .class_name = "QivGLYMDX9",
    .null_pointer_event = trace::PointerIsNull,
    .id =
        {
            .GetQivHardwareId = Function::QivGLYMDX9_GetQivHardwareId,
            .CanQivImageBeDisplayedInWindow = Function::QivGLYMDX9_CanQivImageBeDisplayedInWindow,
            .InitGfxService = Function::QivGLYMDX9_InitGfxService,
            .EstablishSession = Function::QivGLYMDX9_EstablishSession,
            .CloseSession = Function::QivGLYMDX9_CloseSession,
            .CreateD3DDevice = Function::QivGLYMDX9_CreateD3DDevice,
            .InitAuthSession = Function::QivGLYMDX9_InitAuthSession,
            .DestroyAuthSession = Function::QivGLYMDX9_DestroyAuthSession,
            .DestroyAuthChannel = Function::QivGLYMDX9_DestroyAuthChannel,
            .InitializeCryptoSession = Function::QivGLYMDX9_InitializeCryptoSession,
            .ConfigureCryptoSession = Function::QivGLYMDX9_ConfigureCryptoSession,
            .InitializeGLYMDevice = Function::QivGLYMDX9_InitializeGLYMDevice,
            .DoCryptoSession = Function::QivGLYMDX9_DoCryptoSession,
            .SetNewKey = Function::QivGLYMDX9_SetNewKey,
            .RefreshBackground = Function::QivGLYMDX9_RefreshBackground,
            .DisplayVideo = Function::QivGLYMDX9_DisplayVideo,
            .DoDecryptionBlt = Function::QivGLYMDX9_DoDecryptionBlt,
            .EraseClickEffect = Function::QivGLYMDX9_EraseClickEffect,
        },
    .query_call = "Query",
    .device_handle_record = "D3DAUTHENTICATEDCHANNEL_QUERYDEVICEHANDLE_OUTPUT",
    .initialize_device_failed = "InitializeDevice result: %s",
    .create_glym_failed = "CreateGlym, GLYM service creation failed result: %s",
    .uninitialize_device_failed = "UninitializeDevice failed result: %s\n",
    .labels_caps_line = true,
    .explains_refused_status_query = false,
};

}  // namespace

QivGLYMDX9::QivGLYMDX9(RendererSetup setup) : Renderer(kDialect, kSessionStatusQueryDX9, std::move(setup)) {}

// This cannot be left to the destructors: the members of this class, with the device and the
// crypto session, would go before the inherited m_pGlymDevice that was initialised with them. In
// the base destructor a virtual call would no longer reach this class either.
QivGLYMDX9::~QivGLYMDX9() {
  ReleaseResources();
}

}  // namespace qiv
