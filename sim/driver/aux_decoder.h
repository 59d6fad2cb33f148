// The DXVA2 decoder service, which offers the auxiliary decoder: the protected path's second transport.
#pragma once

#include <windows.h>

namespace sim::driver {

// What DXVA2CreateVideoService does when it is asked for an IDirectXVideoDecoderService.
HRESULT CreateDecoderService(void** service);

}  // namespace sim::driver
