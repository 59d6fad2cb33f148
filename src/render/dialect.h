// How each renderer words what the shared code writes on its behalf.
#pragma once

#include "diag/trace.h"
#include "render/operation_log.h"

namespace qiv {

struct Dialect {
  OperationLog Log(const char* operation) const { return {class_name, operation}; }

  const char* class_name;
  trace::TextRecord (*null_pointer_event)();

  // The ids under which the shared operations are traced.
  struct {
    Function GetQivHardwareId;
    Function CanQivImageBeDisplayedInWindow;
    Function InitGfxService;
    Function EstablishSession;
    Function CloseSession;
    Function CreateD3DDevice;
    Function InitAuthSession;
    Function DestroyAuthSession;
    Function DestroyAuthChannel;
    Function InitializeCryptoSession;
    Function ConfigureCryptoSession;
    Function InitializeGLYMDevice;
    Function DoCryptoSession;
    Function SetNewKey;
    Function RefreshBackground;
    Function DisplayVideo;
    Function DoDecryptionBlt;
    Function EraseClickEffect;
  } id;

  // The Direct3D version's names for the channel's query call and for its answer about the device.
  const char* query_call;
  const char* device_handle_record;

  // Formats that take the text of the protected-path device's status. Null for no line.
  const char* initialize_device_failed;
  const char* create_glym_failed;
  const char* uninitialize_device_failed;

  bool labels_caps_line;
  bool explains_refused_status_query;
};

}  // namespace qiv
