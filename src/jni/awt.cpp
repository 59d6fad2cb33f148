/*
 * Finds the native window behind an AWT component by calling a JAWT library that is loaded at run
 * time. LoadJawt fills the globals under one mutex and returns with it still held, so that the
 * caller can open its instance before UnloadJawtAfterLastInstance looks for open ones.
 * WindowOfComponent takes a copy of the entry point and a share in the library, and lets go of the
 * mutex before it calls into AWT.
 */
#include "jni/awt.h"

#include <jawt.h>

#include <cstring>
#include <memory>

#include "api/instances.h"
#include "jni/exceptions.h"
#include "jni/jawt_library.h"
#include "jni/undestroyed.h"

namespace qiv::jni {
namespace {

using GetAwtFunction = decltype(&JAWT_GetAWT);

// Guards the three globals below. It is taken before the API lock, never after it.
std::mutex g_jawtLock;
bool g_bJawtLoaded;
Undestroyed<SharedLibrary> g_hJawt;
GetAwtFunction g_pfnJawtGetAwt;

// The entry point, with a share in the library that keeps it valid.
struct LoadedJawt {
  SharedLibrary library;
  GetAwtFunction get_awt;
};

LoadedJawt ShareJawt() {
  const std::lock_guard lock(g_jawtLock);
  if (!g_bJawtLoaded) throw Failure{QIV_E_INIT_FAILED};
  return {g_hJawt.value, g_pfnJawtGetAwt};
}

uint64_t WindowOfSurface(JAWT_DrawingSurface* surface) {
  if (surface->Lock(surface) & JAWT_LOCK_ERROR) throw Failure{QIV_E_INVALID_WINDOW_HANDLE};
  const std::unique_ptr<JAWT_DrawingSurface, decltype(surface->Unlock)> locked(surface, surface->Unlock);

  // Declared after the lock and so destroyed before it: the info is given back while the surface
  // is still locked.
  const std::unique_ptr<JAWT_DrawingSurfaceInfo, decltype(surface->FreeDrawingSurfaceInfo)> info(
      surface->GetDrawingSurfaceInfo(surface), surface->FreeDrawingSurfaceInfo);
  if (!info || !info->platformInfo) throw Failure{QIV_E_INVALID_WINDOW_HANDLE};

  // The window's handle is the first member of the platform's record.
  uintptr_t window;
  std::memcpy(&window, info->platformInfo, sizeof window);
  return window;
}

}  // namespace

std::unique_lock<std::mutex> LoadJawt() {
  std::unique_lock lock(g_jawtLock);
  if (g_bJawtLoaded) return lock;

  const SharedLibrary library = OpenJawtLibrary();
  if (!library) throw Failure{QIV_E_INIT_FAILED};
  // The decorated name is the 32-bit stdcall form, whose 8 counts the bytes of two pointer
  // arguments.
  void* entry = FindExport(library, "_JAWT_GetAWT@8");
  if (!entry) entry = FindExport(library, "JAWT_GetAWT");
  if (!entry) throw Failure{QIV_E_INIT_FAILED};

  g_hJawt.value = library;
  g_pfnJawtGetAwt = reinterpret_cast<GetAwtFunction>(entry);
  g_bJawtLoaded = true;
  return lock;
}

void UnloadJawtAfterLastInstance() {
  const std::lock_guard lock(g_jawtLock);
  if (AnyAppletInstanceOpen()) return;
  // This drops only the global share; a WindowOfComponent call under way keeps the library loaded
  // until it ends.
  g_hJawt.value.reset();
  g_pfnJawtGetAwt = nullptr;
  g_bJawtLoaded = false;
}

uint64_t WindowOfComponent(JNIEnv* env, jobject component) {
  if (!component) throw Failure{QIV_E_INVALID_PARAMS};

  const LoadedJawt jawt = ShareJawt();
  JAWT awt{};
  awt.version = JAWT_VERSION_1_4;
  if (!jawt.get_awt(env, &awt)) throw Failure{QIV_E_INIT_FAILED};

  const std::unique_ptr<JAWT_DrawingSurface, decltype(awt.FreeDrawingSurface)> surface(
      awt.GetDrawingSurface(env, component), awt.FreeDrawingSurface);
  if (!surface) throw Failure{QIV_E_INVALID_WINDOW_HANDLE};
  return WindowOfSurface(surface.get());
}

}  // namespace qiv::jni
