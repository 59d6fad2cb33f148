#include <utility>

#include "render/d3d11/qiv_glym_dx11.h"
#include "render/d3d9/qiv_glym_dx9.h"
#include "render/qiv_glym.h"

namespace qiv {

std::shared_ptr<QivGLYM> QivGlym::GetQivGlym(uint32_t flags, bool show_caption, bool feature_bit1) {
  std::shared_ptr<QivGLYM> renderer;
  RendererSetup setup{.lock = {}, .show_caption = show_caption, .feature_bit1 = feature_bit1};
  if (!setup.lock) {
    PrintFailedCall("QivGlym::GetQivGlym", "CreateMutexW");
  } else if (!(flags & kForceDirect3D9) && IsHwDrmSupported()) {
    renderer = std::make_shared<QivGLYMDX11>(std::move(setup));
  } else {
    renderer = std::make_shared<QivGLYMDX9>(std::move(setup));
  }
  trace::Scope(Function::QivGlym_GetQivGlym).Exit(trace::PlainExit());
  return renderer;
}

}  // namespace qiv
