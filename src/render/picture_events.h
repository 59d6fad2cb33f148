// Trace events about pictures that both renderers write.
#pragma once

#include <tuple>

#include "diag/trace.h"
#include "render/gdi_painting.h"
#include "render/image_rows.h"
#include "render/qiv_glym.h"

namespace qiv::trace {

inline auto Fields(const QivImgButton& button) {
  return std::tuple(button.width, button.height, button.color);
}

inline uint32_t SourceSize(const EncryptedImage& image) {
  return static_cast<uint32_t>(image.bytes.size());
}

// Unlike the Enter events, the progress events have the left edge before the top.
inline auto Edges(const RECT& rect) {
  return std::tuple(rect.left, rect.top, rect.right, rect.bottom);
}

inline void NoteImage(const Scope& scope, const RECT* dimension, const EncryptedImage& image,
                      PixelSize size) {
  if (dimension) scope.Note(Message::DisplayImageDimension, ImageDimension(Edges(*dimension)));
  scope.Note(Message::DisplayImageInfo, ImageInfo(image.type, size.width, size.height));
}

// For a mark that has a rectangle.
inline TextRecord MarkEnter(HWND window, const ClickMark& mark) {
  return DrawClickEnter(window, Fields(*mark.rect), mark.color, mark.background, mark.scale_x, mark.scale_y);
}

}  // namespace qiv::trace
