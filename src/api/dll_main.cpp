#include "api/api_call.h"
#include "api/library.h"
#include "diag/trace.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    qiv::ApiLock::Create();
    qiv::trace::RegisterProvider();
  } else if (reason == DLL_PROCESS_DETACH) {
    // No other thread is in the library any more, and one that the process's exit has ended may hold the
    // lock.
    qiv::trace::UnregisterProvider();
    qiv::QIVUnLoad();
    qiv::ApiLock::Delete();
  }
  return TRUE;
}
