#include "api/api_call.h"
#include "diag/trace.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    qiv::CreateApiLock();
    qiv::trace::RegisterProvider();
  } else if (reason == DLL_PROCESS_DETACH) {
    qiv::trace::UnregisterProvider();
    qiv::DeleteApiLock();
  }
  return TRUE;
}
