/*
 * Scales, clips and blends images in software, one row at a time. Compose fills the area with an
 * opaque background and then draws the layers over it in order. Draw works out which source pixel
 * each target pixel shows and leaves the blending to DrawRow. The secret mark travels with the
 * pixels: a fill of the whole target clears it, and a layer that holds a secret sets it again.
 */
#include "sim/display/composition.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/display/rectangles.h"

namespace sim {
namespace {

constexpr uint32_t kFull = 255;

// One axis of a layer.
struct Stretch {
  int64_t source_start, source_end;
  int64_t destination_start, destination_end;

  // The source pixel under the centre of a destination pixel.
  size_t SourceOf(int64_t position) const {
    // Counting in half pixels keeps the centre a whole number. With source 0 to 4 and destination
    // 0 to 2, position 0 gives 1 * 4 / 4 = 1 and position 1 gives 3 * 4 / 4 = 3.
    const int64_t half_pixels = 2 * (position - destination_start) + 1;
    return source_start +
           half_pixels * (source_end - source_start) / (2 * (destination_end - destination_start));
  }
};

Pixel Blend(Pixel above, Pixel below, uint32_t weight) {
  Pixel blended = kOpaqueBlack;
  for (const int shift : {0, 8, 16}) {
    const uint32_t sum = (above >> shift & kFull) * weight + (below >> shift & kFull) * (kFull - weight);
    // Adding half the divisor rounds to the nearest value: 200 over 100 at weight 128 gives (38300
    // + 127) / 255 = 150.
    blended |= (sum + kFull / 2) / kFull << shift;
  }
  return blended;
}

void DrawRow(Pixel* out, const Pixel* in, std::span<const size_t> columns, uint32_t alpha, bool has_alpha) {
  for (const size_t column : columns) {
    const Pixel pixel = in[column];
    const uint32_t weight = has_alpha ? ((pixel >> 24) * alpha + kFull / 2) / kFull : alpha;
    if (weight == kFull) {
      *out = pixel | kOpaqueBlack;
    } else if (weight != 0) {
      *out = Blend(pixel, *out, weight);
    }
    ++out;
  }
}

}  // namespace

void Fill(Image& target, const RECT& area, Pixel color) {
  const RECT visible = Intersection(area, target.bounds());
  if (IsEmpty(visible)) return;
  for (LONG y = visible.top; y < visible.bottom; ++y) {
    std::fill_n(target.Row(y) + visible.left, Width(visible), color);
  }
  if (Contains(visible, target.bounds())) target.ForgetSecret();
}

void Draw(Image& target, const RECT& area, const Layer& layer) {
  const auto& [image, from, to, alpha] = layer;
  const RECT visible = Intersection(to, Intersection(area, target.bounds()));
  if (IsEmpty(visible) || IsEmpty(from)) return;
  // The mark is set before any weight is known, so even a fully transparent layer passes it on.
  if (image->holds_secret()) target.ReceiveSecret();

  const Stretch across{from.left, from.right, to.left, to.right};
  const Stretch down{from.top, from.bottom, to.top, to.bottom};
  std::vector<size_t> columns;
  // The columns are the same for every row. They are measured from the unclipped destination, so
  // clipping does not shift the picture.
  for (LONG x = visible.left; x < visible.right; ++x) columns.push_back(across.SourceOf(x));

  const auto weight = static_cast<uint32_t>(std::lround(alpha * kFull));
  for (LONG y = visible.top; y < visible.bottom; ++y) {
    DrawRow(target.Row(y) + visible.left, image->Row(down.SourceOf(y)), columns, weight,
            image->traits().has_alpha);
  }
}

void Compose(Image& target, const RECT& area, Pixel background, std::span<const Layer> layers) {
  Fill(target, area, background | kOpaqueBlack);
  for (const Layer& layer : layers) Draw(target, area, layer);
}

}  // namespace sim
