// The example host's headers, which are plain C.
#pragma once

#include <windows.h>

#include "jexQiv.h"

extern "C" {
#include "dialog.h"
#include "pad.h"
}
