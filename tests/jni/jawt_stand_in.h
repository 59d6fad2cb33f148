// The tests' jawt.dll, since no Windows JVM is at hand.
#pragma once

#include <windows.h>

#include <string>

namespace qiv::test {

// What the stand-in takes a component to be.
struct Component {
  HWND window;
  std::string calls = {};  // the JAWT functions that were called for it
};

}  // namespace qiv::test
