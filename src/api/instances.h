// The one thing that the Java binding must know and that no exported function tells.
#pragma once

namespace qiv {

bool AnyAppletInstanceOpen();

}  // namespace qiv
