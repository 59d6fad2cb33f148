/*
 * Judges the parameter blocks of the two kinds of image request before they are acted on, and
 * keeps nothing between calls. Both public overloads take the same path: the caller's length must
 * cover the fixed part, then equal the length that the block's own contents imply, and then the
 * image id, the image type and the layout are judged. The first rule that is broken decides the
 * status, so reordering the steps changes what a caller sees when several fields are wrong.
 */
#include "api/image_checks.h"

// All sums are in 64 bits, where no values of the fields can overflow them.

namespace qiv {
namespace {

constexpr uint64_t kLogoPixelSize = 3;
constexpr uint32_t kIndependentButtonWidthStep = 4;

struct ButtonGrid {
  uint64_t columns;
  uint64_t rows;
};

constexpr ButtonGrid kPinpadGrid = {3, 4};
constexpr ButtonGrid kOneButton = {1, 1};
constexpr ButtonGrid kNoButtons = {0, 0};

QivResultType CheckLengthAndId(uint32_t length, uint64_t expected_length, uint32_t id) {
  // The exact match comes before the upper limit, so the size error is given only for a block
  // whose length agrees with its contents.
  if (length != expected_length) return QIV_E_INVALID_PARAMS;
  if (length > QIV_MAX_PARAMETERS_LENGTH) return QIV_E_LOGO_IMAGE_SIZE_MAX;
  if (id < QIV_IMAGE_ID_FIRST || id > QIV_IMAGE_ID_LAST) return QIV_E_INVALID_IMAGE_ID;
  return QIV_S_SUCCESS;
}

// The frame, the logo and the bordered buttons must fit side by side, and one above the other.
QivResultType CheckFit(const auto& params, ButtonGrid grid, uint64_t logo_width, uint64_t logo_height) {
  const uint64_t frame = 2 * uint64_t{params.FrameBorderWidth};
  const uint64_t border = 2 * uint64_t{params.ButtonBorderWidth};
  // With a frame of 2, a logo 30 wide and three buttons 40 wide with borders of 1, this needs 4 +
  // 30 + 3 * 42 = 160, so an image 160 wide passes and one of 159 does not.
  const bool fits = frame + logo_width + grid.columns * (params.ButtonWidth + border) <= params.ImageWidth &&
                    frame + logo_height + grid.rows * (params.ButtonHeight + border) <= params.ImageHeight;
  return fits ? QIV_S_SUCCESS : QIV_E_INVALID_INPUT;
}

uint64_t LengthWithParts(const QivCreateImageParametersEx& params) {
  // A null part adds nothing to the expected length, and a present one adds its element size times
  // its count.
  const auto size_of = [](const auto* part, size_t count) { return part ? count * sizeof *part : 0; };
  return sizeof params + size_of(params.DistinctButtonColors, QIV_BUTTON_COUNT) +
         size_of(params.ButtonPositions, QIV_BUTTON_COUNT) + size_of(params.ExtraBlock1, 1) +
         size_of(params.ExtraBlockPair, 2) + size_of(params.ExtraBlock3, 1);
}

}  // namespace

QivResultType CheckImageParameters(const QivCreateImageParameters* params, uint32_t length) {
  if (!params || length < sizeof *params) return QIV_E_INVALID_PARAMS;
  const uint64_t logo_size = kLogoPixelSize * params->LogoWidth * params->LogoHeight;
  if (const auto status = CheckLengthAndId(length, sizeof *params + logo_size, params->AppParam)) {
    return status;
  }

  const auto check_fit = [&](ButtonGrid grid) {
    return CheckFit(*params, grid, params->LogoWidth, params->LogoHeight);
  };
  switch (params->QivImageType) {
    case QIV_IMAGE_PINPAD:
      return check_fit(kPinpadGrid);
    case QIV_IMAGE_OK:
      return check_fit(kOneButton);
    case QIV_IMAGE_CAPTCHA:
      // With a grid of 0 by 0 the button sizes drop out, and just the frame and the logo must fit.
      return check_fit(kNoButtons);
    default:
      return QIV_E_INVALID_QIVSTDIMAGE_TYPE;
  }
}

QivResultType CheckImageParameters(uint32_t image_type, const QivCreateImageParametersEx* params,
                                   uint32_t length) {
  if (!params || length < sizeof *params) return QIV_E_INVALID_PARAMS;
  if (const auto status = CheckLengthAndId(length, LengthWithParts(*params), params->AppParam)) return status;
  if (image_type != QIV_IMAGE_PINPAD && image_type != QIV_IMAGE_CUSTOM) return QIV_E_INVALID_QIVSTDIMAGE_TYPE;
  // With its own button positions, a block with width 12 passes and one with width 10 is refused,
  // since 10 % 4 is 2. Without positions this rule does not apply.
  if (params->ButtonPositions && params->ButtonWidth % kIndependentButtonWidthStep != 0) {
    return QIV_E_INVALID_INPUT;
  }
  // A custom image is held to the same 3 by 4 grid as a PIN pad, even if it brings its own
  // positions, and no logo counts towards the fit.
  return CheckFit(*params, kPinpadGrid, 0, 0);
}

}  // namespace qiv
