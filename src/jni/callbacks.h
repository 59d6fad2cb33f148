// Delivering a session's events to a Java object's `boolean processNotification(long, int, int, int)`.
#pragma once

#include <jni.h>

#include <cstdint>

#include "jexQiv.h"

namespace qiv::jni {

// Registers the trampoline for the session and keeps the object. Fails with QIV_E_INVALID_PARAMS when the
// object is null or lacks the method, or with the status of QIVRegisterEvents; an earlier object then stays.
void RegisterCallback(JNIEnv* env, uint32_t session_handle, uint32_t event_mask, jobject callback);

// A callback that is under way keeps its object until it returns.
void ReleaseCallback(uint32_t session_handle);
// Releases the records of the sessions that are no longer open. Those that are still open keep theirs, since
// their monitors may still report: a refused QIVDeInit, or one of another instance, leaves them as they were.
void ReleaseCallbacksOfClosedSessions();

// The trampoline. It attaches the event-monitor thread to the VM for the call and gives the method's answer:
// false when the method threw or is missing, and true when there is nobody to tell.
bool ProcessNotificationCallback(const QivEventRecord* event) noexcept;

}  // namespace qiv::jni
