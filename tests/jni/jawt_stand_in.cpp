/*
 * Plays the part of JAWT for a Component and notes the calls made for it, in order, in its calls
 * string. JAWT_GetAWT hands out GetSurface and FreeSurface, and a surface carries the pointers to
 * the other four functions. The Component travels as the surface's target, which Note casts back.
 */
#include "jni/jawt_stand_in.h"

#include <jawt.h>

namespace {

using qiv::test::Component;

// The start of the Win32 drawing-surface information.
struct PlatformInfo {
  HWND window;
  HDC dc;
};

Component& Note(const JAWT_DrawingSurface* surface, const char* call) {
  auto& component = *reinterpret_cast<Component*>(surface->target);
  component.calls += (component.calls.empty() ? "" : " ") + std::string(call);
  return component;
}

jint Lock(JAWT_DrawingSurface* surface) {
  Note(surface, "Lock");
  return JAWT_LOCK_SURFACE_CHANGED;
}

JAWT_DrawingSurfaceInfo* GetInfo(JAWT_DrawingSurface* surface) {
  const HWND window = Note(surface, "GetInfo").window;
  // Both blocks belong to the caller until FreeInfo deletes them.
  return new JAWT_DrawingSurfaceInfo{new PlatformInfo{window, nullptr}, surface, {}, 0, nullptr};
}

void FreeInfo(JAWT_DrawingSurfaceInfo* info) {
  Note(info->ds, "FreeInfo");
  delete static_cast<PlatformInfo*>(info->platformInfo);
  delete info;
}

void Unlock(JAWT_DrawingSurface* surface) {
  Note(surface, "Unlock");
}

JAWT_DrawingSurface* GetSurface(JNIEnv* env, jobject component) {
  auto* surface = new JAWT_DrawingSurface{env, component, Lock, GetInfo, FreeInfo, Unlock};
  Note(surface, "GetSurface");
  return surface;
}

void FreeSurface(JAWT_DrawingSurface* surface) {
  // Noted before the delete, because Note reads the surface.
  Note(surface, "FreeSurface");
  delete surface;
}

}  // namespace

jboolean JAWT_GetAWT(JNIEnv*, JAWT* awt) {
  // Another version is refused with the structure left untouched.
  if (awt->version != JAWT_VERSION_1_4) return JNI_FALSE;
  awt->GetDrawingSurface = GetSurface;
  awt->FreeDrawingSurface = FreeSurface;
  return JNI_TRUE;
}
