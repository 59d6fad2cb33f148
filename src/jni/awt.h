// Finding the window of an AWT component through JAWT, which is loaded while an applet instance is open.
#pragma once

#include <jni.h>

#include <cstdint>
#include <mutex>

namespace qiv::jni {

// Loads JAWT unless it is loaded, or fails with QIV_E_INIT_FAILED. Until the caller has opened its applet
// instance, the returned lock keeps other threads from unloading it.
[[nodiscard]] std::unique_lock<std::mutex> LoadJawt();

void UnloadJawtAfterLastInstance();

// Fails with QIV_E_INVALID_PARAMS for a null component, with QIV_E_INIT_FAILED without JAWT, and with
// QIV_E_INVALID_WINDOW_HANDLE when the component has no drawing surface that can be locked.
uint64_t WindowOfComponent(JNIEnv* env, jobject component);

}  // namespace qiv::jni
