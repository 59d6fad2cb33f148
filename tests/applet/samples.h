// Image parameters in which no two fields are alike.
#pragma once

#include <array>
#include <cstdint>

#include "jexQiv.h"

namespace qiv::test {

struct StandardImage {
  QivCreateImageParameters params = {.Reserved0 = 0xEE,
                                     .QivImageType = QIV_IMAGE_PINPAD,
                                     .Reserved1 = 0x01020304,
                                     .AppParam = 0x80000005,
                                     .ImageWidth = 300,
                                     .ImageHeight = 400,
                                     .FrameBorderWidth = 6,
                                     .ButtonWidth = 80,
                                     .ButtonHeight = 60,
                                     .ButtonBorderWidth = 3,
                                     .FontType = 2,
                                     .TextLength = 7,
                                     .QivImageColor = 0x00FF8040,
                                     .FrameColor = 0x00131211,
                                     .FrameBorderColor = 0x00232221,
                                     .ButtonColor = 0x00333231,
                                     .ButtonBorderColor = 0x00434241,
                                     .FontColor = 0x54F3F2F1,
                                     .LogoWidth = 2,
                                     .LogoHeight = 1};
  std::array<uint8_t, 6> logo = {0xA1, 0xA2, 0xA3, 0xB1, 0xB2, 0xB3};
};

inline constexpr QivCreateImageParametersEx kExtendedImage = {.AppParam = 0x80000005,
                                                              .ImageWidth = 300,
                                                              .ImageHeight = 400,
                                                              .ScaleToWindow = 0x0A0B0C0D,
                                                              .ExColor0 = 0x00030201,
                                                              .ExColor1 = 0x00131211,
                                                              .ExColor2 = 0x00232221,
                                                              .ExColor3 = 0x00F3F2F1,
                                                              .FrameBorderWidth = 6,
                                                              .ButtonWidth = 80,
                                                              .ButtonHeight = 60,
                                                              .ExColor4 = 0x00434241,
                                                              .ExColor5 = 0x00535251,
                                                              .ButtonBorderWidth = 3,
                                                              .DistinctButtonColors = nullptr,
                                                              .ButtonPositions = nullptr,
                                                              .ExtraBlock1 = nullptr,
                                                              .ExtraBlockPair = nullptr,
                                                              .ExtraBlock3 = nullptr};

inline constexpr uint32_t kButtonColors[] = {0x0000C0, 0x0000C1, 0x0000C2, 0x0000C3, 0x0000C4,
                                             0x0000C5, 0x0000C6, 0x0000C7, 0x0000C8, 0x0B0AC9};
inline constexpr QivPoint kButtonPositions[] = {{10, 70},   {110, 70}, {210, 70},  {10, 140},  {110, 140},
                                                {210, 140}, {10, 210}, {110, 210}, {210, 210}, {110, 280}};

}  // namespace qiv::test
