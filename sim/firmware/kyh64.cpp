// KYH64.dll: the file that the library finds, checks and loads. The firmware itself lives in the simulator,
// and so outlasts every unloading.

#include <windows.h>

#include "sim/firmware/host_service.h"

using namespace sim::host;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) CountLibraryLoad();
  return TRUE;
}

__declspec(dllexport) Result KYH_Initialize(void** library, void* reserved, uint32_t flags) {
  return Initialize(library, reserved, flags);
}

__declspec(dllexport) Result KYH_Deinit(void* library) {
  return Deinit(library);
}

__declspec(dllexport) Result KYH_CreateSession(void* library, const char* applet_id, uint32_t flags,
                                               void* reserved, uint64_t* session) {
  return CreateSession(library, applet_id, flags, reserved, session);
}

__declspec(dllexport) Result KYH_CloseSession(void* library, uint64_t* session) {
  return CloseSession(library, session);
}

__declspec(dllexport) Result KYH_SendAndRecv2(void* library, uint64_t session, uint32_t command_id,
                                              Transfer* transfer, void* reserved) {
  return SendAndReceive(library, session, command_id, transfer, reserved);
}

__declspec(dllexport) Result KYH_GetSessionInfo(void* library, uint64_t session, SessionInfo* info) {
  return GetSessionInfo(library, session, info);
}

}  // extern "C"
