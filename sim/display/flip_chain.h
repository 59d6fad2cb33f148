// The two buffers through which a device presents in a window.
#pragma once

#include <memory>

#include "sim/display/image.h"
#include "sim/display/machine.h"

namespace sim {

class FlipChain : public std::enable_shared_from_this<FlipChain> {
 public:
  // A side of 0 stands for that of the window's client area.
  FlipChain(Api api, HWND window, UINT width, UINT height, Image::Traits traits);
  FlipChain(const FlipChain&) = delete;
  FlipChain& operator=(const FlipChain&) = delete;
  ~FlipChain();

  static bool ExistsFor(HWND window);

  // Always the buffer that will be shown next. It keeps the chain alive.
  std::shared_ptr<Image> BackBuffer() { return {shared_from_this(), &m_back}; }

  // Shows the back buffer. The picture that was shown until now takes its place.
  void Present();

 private:
  HWND m_window;
  Image m_back;
  Image m_front;
};

}  // namespace sim
