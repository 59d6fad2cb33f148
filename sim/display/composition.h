// Drawing into an image: the work of the video processors, and of plain fills and copies.
#pragma once

#include <span>

#include "sim/display/image.h"

namespace sim {

struct Layer {
  const Image* image;
  RECT source;       // lies within the image
  RECT destination;  // may reach beyond the target
  float alpha = 1;
};

// None of these touches a pixel outside `area`, which may itself reach beyond the target.
void Fill(Image& target, const RECT& area, Pixel color);
void Draw(Image& target, const RECT& area, const Layer& layer);

// Draws the layers, the first lowest, on an opaque background.
void Compose(Image& target, const RECT& area, Pixel background, std::span<const Layer> layers);

}  // namespace sim
