// The state of the library in this process: whether it is loaded, its applet instances and its session. All
// of it is guarded by the API lock.
#pragma once

#include <cstdint>
#include <memory>

#include "applet/kyh_if.h"
#include "core/jex_qiv.h"
#include "jexQiv.h"

namespace qiv {

bool IsLoaded();

// Brings up the renderer, checks the graphics hardware and loads the host interface library, unless that is
// done or the mode asks for nothing.
QivResultType LoadOnce(uint32_t mode);

// Closes every session and applet instance, and undoes the loading. It does not throw.
QivResultType QIVUnLoad();

// Open and close an applet instance, with the arguments of QIVInit and QIVDeInit.
QivResultType QIVKyhInit(uint32_t comms_config, const char* applet_id, uint64_t* instance_id);
QivResultType CloseAppletInstance(uint64_t instance_id);

// The work of QIVGetCapabilities.
QivResultType ProbeCapabilities(uint32_t comms_config, const char* applet_id);

// Open and close the session, with the checked arguments of QIVEstablishSession and QIVCloseSession.
QivResultType OpenSession(const QivProps& props, uint32_t& handle);
QivResultType CloseSession(uint32_t handle);

// Empty for an unknown id or handle.
std::shared_ptr<KyhIf> GetAppletInstance(uint64_t instance_id);
std::shared_ptr<JexQiv> GetJexQivObj(uint32_t handle);

}  // namespace qiv
