// The capability word: what is known of the graphics hardware, the window's place and the loaded parts.
#pragma once

#include <cstdint>

namespace qiv {

using QivCaps = uint32_t;

inline constexpr QivCaps QIV_CAPS_NUVG_ADAPTER = 0x1;             // an adapter of the maker was found
inline constexpr QivCaps QIV_CAPS_NUVG_DISPLAY = 0x2;             // it has an output with a monitor
inline constexpr QivCaps QIV_CAPS_PRIMARY_DISPLAY = 0x4;          // that monitor is the primary one
inline constexpr QivCaps QIV_CAPS_KYH_LOADED = 0x8;               // the host interface library is bound
inline constexpr QivCaps QIV_CAPS_INITIALIZED = 0x10;             // the renderer and that library are ready
inline constexpr QivCaps QIV_CAPS_WINDOW_ON_DISPLAY = 0x40;       // the window's monitor is known
inline constexpr QivCaps QIV_CAPS_WINDOW_INSIDE_DISPLAY = 0x80;   // the window lies inside the work area
inline constexpr QivCaps QIV_CAPS_WINDOW_SPANS_DISPLAYS = 0x100;  // it overlaps the work area's edge
inline constexpr QivCaps QIV_CAPS_WINDOW_DISPLAY_FOUND = 0x200;   // the output of its monitor was reached
inline constexpr QivCaps QIV_CAPS_WINDOW_FITS = 0x400;            // it is not larger than the display
inline constexpr QivCaps QIV_CAPS_OVERLAY_SUPPORTED = 0x800;      // protected presentation is possible in it
inline constexpr QivCaps QIV_CAPS_WINAPI_FAILED = 0x1000;         // a Windows or Direct3D query failed

}  // namespace qiv
