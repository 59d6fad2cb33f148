// A host application in miniature, for whatever drives the built DLL through its exports.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "jexQiv.h"
#include "support/host_window.h"

namespace qiv::test {

inline constexpr char kAppletId[] = "pin applet";
inline constexpr uint32_t kImageId = QIV_IMAGE_ID_FIRST;
inline constexpr QivImagePosition kOwnSize = {0, 0};

HMODULE TheDll();

// Attaches the simulator to the DLL, and installs the firmware.
void SimulateMachine();

// A 300 x 400 image with buttons of 80 x 80.
QivCreateImageParameters StandardImage(uint8_t type, uint32_t id = kImageId);

// An extended block with the parts that it points to. It starts as a whole 300 x 400 image.
struct ExtendedImage {
  ExtendedImage();
  ExtendedImage(const ExtendedImage&) = delete;
  ExtendedImage& operator=(const ExtendedImage&) = delete;

  // Places the buttons in three columns below the room of a strip.
  void PlaceButtons();
  // Places them so, and makes them independent.
  void MakeButtonsIndependent();
  void AddStrip() { params.ExtraBlock1 = &title; }

  QivResultType Show(uint32_t session, uint32_t type = QIV_IMAGE_PINPAD) const;
  // Of the block and the parts that it points to, as the host gives it.
  uint32_t Length() const;

  QivCreateImageParametersEx params{};
  uint32_t flags = 0;
  std::array<QivPoint, QIV_BUTTON_COUNT> positions{};
  QivDataBlock title;
};

}  // namespace qiv::test
