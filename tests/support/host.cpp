#include "support/host.h"

#include "sim/base/simulator.h"
#include "sim/firmware/firmware.h"

namespace qiv::test {
namespace {

constexpr uint8_t kTitle[] = {'P', 'I', 'N'};

}  // namespace

HMODULE TheDll() {
  return GetModuleHandleW(L"jexQiv64.dll");
}

void SimulateMachine() {
  sim::Attach(TheDll());
  sim::InstallHostLibrary();
}

QivCreateImageParameters StandardImage(uint8_t type, uint32_t id) {
  QivCreateImageParameters params{};
  params.QivImageType = type;
  params.AppParam = id;
  params.ImageWidth = 300;
  params.ImageHeight = 400;
  params.FrameBorderWidth = 10;
  params.ButtonWidth = 80;
  params.ButtonHeight = 80;
  params.ButtonBorderWidth = 5;
  params.TextLength = 6;
  params.QivImageColor = RGB(0x10, 0x50, 0xA0);
  params.FrameColor = RGB(0xE0, 0xE8, 0xF0);
  params.FrameBorderColor = RGB(0x80, 0x20, 0x20);
  params.ButtonColor = RGB(0xFF, 0xF0, 0xC0);
  params.ButtonBorderColor = RGB(0x20, 0x90, 0x40);
  params.FontColor = RGB(0x10, 0x10, 0x30);
  return params;
}

ExtendedImage::ExtendedImage() : title{sizeof kTitle, kTitle} {
  const QivCreateImageParameters standard = StandardImage(QIV_IMAGE_PINPAD);
  params.AppParam = kImageId;
  params.ImageWidth = standard.ImageWidth;
  params.ImageHeight = standard.ImageHeight;
  params.FrameBorderWidth = standard.FrameBorderWidth;
  params.ButtonWidth = 64;
  params.ButtonHeight = 60;
  params.ButtonBorderWidth = 2;
  params.ExColor0 = standard.QivImageColor;
  params.ExColor1 = standard.FrameBorderColor;
  params.ExColor2 = standard.ButtonBorderColor;
  params.ExColor3 = standard.FontColor;
  params.ExColor4 = standard.ButtonColor;
  params.ExColor5 = standard.FrameColor;
}

void ExtendedImage::PlaceButtons() {
  constexpr int kGap = 10;
  constexpr int kTop = 70;
  for (int i = 0; i < std::ssize(positions); ++i) {
    positions[i] = {static_cast<uint16_t>(kGap + i % 3 * (params.ButtonWidth + kGap)),
                    static_cast<uint16_t>(kTop + i / 3 * (params.ButtonHeight + kGap))};
  }
  params.ButtonPositions = positions.data();
}

void ExtendedImage::MakeButtonsIndependent() {
  PlaceButtons();
  flags |= QIV_FLAG_INDEPENDENT_BUTTONS;
}

QivResultType ExtendedImage::Show(uint32_t session, uint32_t type) const {
  return QIVCreateStdImageEx(session, type, flags, &params, Length());
}

uint32_t ExtendedImage::Length() const {
  return 88 + (params.DistinctButtonColors ? 40 : 0) + (params.ButtonPositions ? 40 : 0) +
         (params.ExtraBlock1 ? 12 : 0) + (params.ExtraBlockPair ? 24 : 0) + (params.ExtraBlock3 ? 12 : 0);
}

}  // namespace qiv::test
