// Whole images, their click marks, the background and the caption, by what the window shows.

#include "render/geometry.h"
#include "render/renderer_fixture.h"
#include "sim/base/faults.h"
#include "sim/base/simulator.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Of an odd width, so that its rows are not whole cipher blocks.
constexpr SIZE kSize = {51, 40};
// Half the client area less half the image: 200 / 2 - 51 / 2 = 75 and 160 / 2 - 40 / 2 = 60.
constexpr POINT kCentered = {75, 60};

Picture Centered(const Sealed& image) {
  return Picture(kClientSize, kBackground).Draw(image.clear, kCentered);
}

class ImageTest : public BothRenderers {
 protected:
  void SetUp() override { Start(); }

  // Decrypts into the test's own surface and does not repaint, so that a refused call leaves
  // `shown` and the picture on screen as they were.
  HRESULT Decrypt(const EncryptedImage& encrypted, const RECT* rect) {
    return renderer->DoDecryptionBlt(surface, encrypted, {rect, false, &kClient, &button});
  }

  const Sealed image{kSize, 1};
  ComPtr<IUnknown> surface;
};

INSTANTIATE_FOR_BOTH_RENDERERS(ImageTest);

TEST_P(ImageTest, IsCentredOrScaledAndStaysThroughRepaints) {
  // Half the client area each way, so that doubling it fills the window exactly.
  const Sealed half({kClientSize.cx / 2, kClientSize.cy / 2}, 2);
  // Goes to the scaled image and back, so that each mode also has to replace the other.
  for (const bool scaled : {false, true, false}) {
    ASSERT_EQ(Show(scaled ? half : image, scaled), S_OK);
    for (int repaints = 0; repaints < 3; ++repaints) {
      EXPECT_TRUE(Shows(scaled ? half.clear.Enlarged(2) : Centered(image)));
      // The black fill comes between the check and the repaint, so the next pass can find the
      // picture only if Repaint brought it back.
      renderer->RefreshBackground(nullptr, 0, true, REFRESH_BK_GDI_FILL);
      EXPECT_EQ(Repaint(), S_OK);
    }
  }
}

TEST_P(ImageTest, LeavesNothingOfItsPredecessor) {
  Show(image);
  // Counted after the first image, because what that one creates may stay alive for the session;
  // the second must replace it one for one.
  const size_t objects = sim::LiveComObjects().size();
  Show(image);
  EXPECT_EQ(sim::LiveComObjects().size(), objects);
}

TEST_P(ImageTest, RefusesWhatItCannotDecrypt) {
  Show(image);
  const size_t objects = sim::LiveComObjects().size();
  const EncryptedImage whole = image.Image();
  const RECT empty = {0, 0, 0, 10};
  const RECT inverted = {10, 10, 0, 0};
  // Four rows of 2^30 pixels at four bytes each. In 32 bits that product is 0, so a size computed
  // too narrowly would look small.
  const RECT wrapping = {0, 0, 0x40000000, 4};  // 2^34 bytes

  // The image needs 51 * 4 * 40 = 8160 bytes and gets 8159.
  EXPECT_EQ(Decrypt({whole.bytes.first(whole.bytes.size() - 1), whole.iv}, &image.rect), E_INVALIDARG);
  EXPECT_EQ(Decrypt({{}, whole.iv}, &image.rect), E_INVALIDARG);
  for (const RECT* rect : {&empty, &inverted, &wrapping}) EXPECT_EQ(Decrypt(whole, rect), E_INVALIDARG);
  EXPECT_EQ(Decrypt(whole, nullptr), E_INVALIDARG);
  EXPECT_EQ(Decrypt({whole.bytes, nullptr}, &image.rect), E_POINTER);
  EXPECT_EQ(renderer->GetLastHResult(), E_POINTER);

  // A refusal has no side effects: no surface is handed out, no object is left behind and the
  // earlier image stays on screen.
  EXPECT_FALSE(surface);
  EXPECT_EQ(sim::LiveComObjects().size(), objects);
  EXPECT_TRUE(Shows(Centered(image)));
}

TEST_P(ImageTest, OnlyDirect3D11NeedsTheWholeLayout) {
  // The layout has neither a client area nor a button size. Direct3D 9Ex can still decrypt, but
  // the image would reach the window only with a later DisplayVideo, so both show plain
  // background.
  const HRESULT hr = renderer->DoDecryptionBlt(surface, image.Image(), {.image = &image.rect});
  EXPECT_EQ(hr, IsD3D11() ? E_INVALIDARG : S_OK);
  EXPECT_TRUE(Shows(Background()));
}

TEST_P(ImageTest, NeedsNoButtonSize) {
  // The two ends of the 16-bit range; Show passes the fixture's `button` along.
  for (const uint16_t side : {uint16_t{0}, uint16_t{0xFFFF}}) {
    button = {side, side, 0};
    EXPECT_EQ(Show(image), S_OK) << side;
  }
}

TEST_P(ImageTest, KeepsToTheDriversBlockAlignment) {
  for (const uint32_t alignment : {0, 4096}) {
    // SetUp has already opened a session, which must end before the machine changes under it.
    Close();
    ChangeMachine([&](sim::Machine& machine) { machine.block_alignment = alignment; });
    Start();
    // A row has 51 * 4 = 204 bytes, which is no multiple of 4096 even when padded to 256. Direct3D
    // 11 refuses it, while Direct3D 9Ex shows the image regardless.
    if (alignment != 0 && IsD3D11()) {
      EXPECT_EQ(Show(image), E_FAIL);
      EXPECT_THAT(TakeDebugOutput(), HasSubstr("QivGLYMDX11::DoDecryptionBlt:Image width (possibly including "
                                               "padding) is not aligned!\n"));
    } else {
      EXPECT_EQ(Show(image), S_OK);
      EXPECT_TRUE(Shows(Centered(image)));
    }
  }
}

TEST_P(ImageTest, TracesItsSizes) {
  // Drops the events of SetUp, so that those read below come from this one decryption.
  TakeEvents();
  Decrypt(image.Image(), &image.rect);
  std::map<std::string, std::map<std::string, std::string>> fields;
  for (const TraceEvent& event : TakeEvents()) {
    // Keyed by state, so a state traced twice keeps its later fields.
    if (event.function == Named("@::DoDecryptionBlt")) fields[event.state] = event.fields;
  }
  EXPECT_EQ(fields["Enter"]["pImgSize_right"], "51");
  EXPECT_EQ(fields["Enter"]["QivImgButton_height"], "10");
  // Direct3D 11 traces the width of the client area here, Direct3D 9Ex that of the image.
  EXPECT_EQ(fields["Display image dimension"]["ImgRight"], IsD3D11() ? "200" : "51");
  EXPECT_EQ(fields["Display image info"]["Height"], "40");

  auto& system = fields[IsD3D11() ? "Display system info DX11" : "Display system info DX9"];
  EXPECT_EQ(system["SceenSize"], std::to_string(51 * 4 * 40));
  // Each row of 204 bytes is padded to 256 in system memory, hence 256 * 40 = 10240 against the
  // 8160 above.
  EXPECT_EQ(system["SysMemSize"], std::to_string(256 * 40));
}

TEST_P(ImageTest, IsCoveredByTheBackgroundOnlyForTheTwoFills) {
  constexpr COLORREF kFill = RGB(1, 2, 3);
  Show(image);
  // Neither call may touch the image, though both report success: the first pairs the Direct3D
  // fill with a true third argument, the second has a type that is neither fill.
  EXPECT_EQ(renderer->RefreshBackground(nullptr, kFill, true, REFRESH_BK_D3D_FILL), S_OK);
  EXPECT_EQ(renderer->RefreshBackground(nullptr, kFill, false, 1), S_OK);
  EXPECT_TRUE(Shows(Centered(image)));

  for (const uint32_t type : {REFRESH_BK_D3D_FILL, REFRESH_BK_GDI_FILL}) {
    Show(image);
    EXPECT_EQ(renderer->RefreshBackground(nullptr, kFill, false, type), S_OK);
    EXPECT_TRUE(Shows(Picture(kClientSize, kFill)));
  }
}

TEST_P(ImageTest, HasACaptionWhenAskedAndThereIsRoom) {
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  // Replaces the renderer whose session SetUp opened, so a new session has to be started.
  CreateRenderer(/*show_caption=*/true);
  Start();
  Show(image);
  const Screenshot screen = window.Capture();
  // The strip is 198 x 22 at (1, 1), so these are its first and last pixels; the four points below
  // lie one pixel outside it.
  for (const POINT corner : {POINT{1, 1}, POINT{198, 22}}) EXPECT_EQ(screen.At(corner.x, corner.y), kWhite);
  for (const POINT beside : {POINT{0, 1}, POINT{1, 0}, POINT{199, 22}, POINT{198, 23}}) {
    EXPECT_EQ(screen.At(beside.x, beside.y), kBackground);
  }
  // A match with a blank white strip would mean that no text was drawn.
  EXPECT_FALSE(Shows(Centered(image).Draw(Picture({198, 22}, kWhite), {1, 1}))) << "the strip has no text";

  Close();
  // In a window 24 high the caption is left out. The 4 x 4 image lies at (98, 10), well away from
  // the pixel checked.
  MoveWindowTo(RectAt(100, 100, 200, 24));
  Start();
  Show(Sealed({4, 4}, 1));
  EXPECT_EQ(window.Capture().At(1, 1), kBackground);
}

TEST_F(D3D11RendererTest, MarksAClickInTheInverseOfTheButtonsColour) {
  const Sealed image(kSize, 1);
  Start();
  Show(image);
  // True means that no mark was drawn; DrawMark turns this round.
  EXPECT_TRUE(renderer->DrawClickEffect(window.Handle(), nullptr, 0, 0, 1, 1));

  EXPECT_TRUE(DrawMark(RectAt(80, 70, 30, 20)));
  // The share is 0.4 * 128 / 255, about 0.2, of the inverse of RGB(200, 100, 0). The tolerance of
  // 1 below allows for rounding in the blend.
  const Picture marked =
      Centered(image).Draw(Picture({30, 20}, RGB(55, 155, 255)), {80, 70}, 0.4 * 0x80 / 0xFF);
  EXPECT_TRUE(Shows(marked, 1));
  // The mark has to be in the buffers themselves, or presenting again would lose it.
  Repaint();
  EXPECT_TRUE(Shows(marked, 1));

  EXPECT_TRUE(EraseMark());
  EXPECT_TRUE(Shows(Centered(image)));
  Repaint();
  EXPECT_TRUE(Shows(Centered(image)));
}

TEST_F(D3D11RendererTest, AFillLeavesTheImageInNeitherBuffer) {
  Start();
  Show(Sealed(kSize, 1));
  renderer->RefreshBackground(&kClient, kBackground, false, REFRESH_BK_D3D_FILL);
  // Presents once more, so that the buffer not on screen after the fill is seen too.
  Repaint();
  EXPECT_TRUE(Shows(Background()));
}

TEST_F(D3D11RendererTest, AnImageThatFailedHalfWayTakesNoClick) {
  const Sealed image(kSize, 1);
  Start();
  Show(image);
  // The first image was complete, so a renderer that still held on to it would accept the click
  // below.
  ChangeMachine([](sim::Machine& machine) { machine.processor_has_format = false; });
  EXPECT_TRUE(FAILED(Show(image)));
  EXPECT_THAT(TakeDebugOutput(), HasSubstr("QivGLYMDX11::DoVideoProcessorBlt:CheckVideoProcessorFormat1:"));
  EXPECT_FALSE(DrawMark(RectAt(80, 70, 30, 20)));
  EXPECT_FALSE(EraseMark());
}

TEST_F(D3D9RendererTest, MarksAClickWithThreeOutlines) {
  constexpr COLORREF kOuter = RGB(128, 128, 128);
  constexpr COLORREF kMiddle = RGB(255, 0, 0);
  constexpr COLORREF kInner = RGB(160, 160, 160);
  const Sealed image(kSize, 1);
  Start();
  Show(image);
  EXPECT_TRUE(renderer->DrawClickEffect(window.Handle(), nullptr, kMiddle, 0, 4, 4));
  EXPECT_TRUE(Shows(Centered(image)));

  // Colours from one pixel outside the rectangle inwards. At scale 1 the lines lie at 20, 21 and
  // 22; at scale 4 the outer one covers 19 and 20, the middle one 21 and 22, the inner one 23 to
  // 25.
  const struct {
    float scale;
    std::vector<COLORREF> from_19_inwards;
  } cases[] = {
      {1, {kBackground, kOuter, kMiddle, kInner, kBackground}},
      {4, {kOuter, kOuter, kMiddle, kMiddle, kInner, kInner, kInner, kBackground}},
  };
  for (const auto& [scale, colors] : cases) {
    EXPECT_TRUE(DrawMark({20, 20, 60, 60}, kMiddle, scale));
    const Screenshot screen = window.Capture();
    for (LONG i = 0; i < std::ssize(colors); ++i) {
      // The far sides are counted from 61, since the outline includes pixel 60, the rectangle's
      // right and bottom edge. The image starts at x = 75, clear of all four points.
      for (const POINT side : {POINT{19 + i, 40}, POINT{61 - i, 40}, POINT{40, 19 + i}, POINT{40, 61 - i}}) {
        EXPECT_EQ(screen.At(side.x, side.y), colors[i]) << side.x << ", " << side.y;
      }
    }
    EXPECT_TRUE(EraseMark());
    EXPECT_TRUE(Shows(Centered(image)));
  }
}

TEST_F(D3D9RendererTest, AFillKeepsToItsRectangleAndToTheWindow) {
  const Sealed image(kSize, 1);
  Start();
  Show(image);
  const RECT overhanging = {100, 80, 500, 500};
  const RECT outside = {300, 300, 400, 400};
  EXPECT_EQ(renderer->RefreshBackground(&overhanging, 0, false, REFRESH_BK_D3D_FILL), S_OK);
  EXPECT_EQ(renderer->RefreshBackground(&outside, 0, false, REFRESH_BK_D3D_FILL), S_OK);
  // Clipped to the 200 x 160 window, the first rectangle leaves 100 x 80 at (100, 80); the second
  // leaves nothing and still succeeds.
  EXPECT_TRUE(Shows(Centered(image).Draw(Picture({100, 80}, 0), {100, 80})));
}

// Clicks are judged against the client area as it is now, so that is where the picture must lie.
TEST_F(D3D9RendererTest, AnImageKeepsItsSizeInTheMiddleOfAResizedWindow) {
  const Sealed image({60, 40}, 1);
  Start();
  Show(image);

  MoveWindowTo(RectAt(100, 100, 100, 80));
  EXPECT_EQ(Repaint(), S_OK);
  // Centred anew: (100 - 60) / 2 = 20 and (80 - 40) / 2 = 20.
  EXPECT_TRUE(Shows(Picture({100, 80}, kBackground).Draw(image.clear, {20, 20})));

  const RECT client = {0, 0, 100, 80};
  EXPECT_EQ(renderer->RefreshBackground(&client, 0, false, REFRESH_BK_D3D_FILL), S_OK);
  EXPECT_TRUE(Shows(Picture({100, 80}, 0)));

  MoveWindowTo(RectAt(100, 100, 50, 20));
  EXPECT_EQ(Repaint(), S_OK);
  // The origin is now 25 - 30 = -5 and 10 - 20 = -10, so the window shows the image from (5, 10)
  // on.
  EXPECT_TRUE(Shows(image.clear.Part(RectAt(5, 10, 50, 20))));

  // Every other pixel is lost on the way through the back buffer, so only the place is exact.
  MoveWindowTo(RectAt(100, 100, 400, 320));
  EXPECT_EQ(Repaint(), S_OK);
  // The origin is 200 - 30 = 170 and 160 - 20 = 140, and the image still measures 60 x 40.
  EXPECT_THAT(Picture(window.Capture()).EdgesOn(kBackground), ElementsAre(170, 140, 230, 180));
}

TEST_F(D3D9RendererTest, DrawsTheCaptionAlsoWhenThePictureFails) {
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  const Sealed image(kSize, 1);
  CreateRenderer(/*show_caption=*/true);
  Start();
  for (const char* call : {"IDirect3DDevice9Ex::GetBackBuffer", "IDirect3DDevice9Ex::PresentEx"}) {
    EXPECT_EQ(window.Capture().At(1, 1), kBackground) << call;
    // After the two with which the decryption fills the window.
    sim::FailCall(call, {.skip = 2});
    EXPECT_TRUE(FAILED(Show(image))) << call;
    EXPECT_EQ(window.Capture().At(1, 1), kWhite) << call;
    // Wipes the caption, so that the next round starts from a bare corner.
    renderer->RefreshBackground(nullptr, kBackground, true, REFRESH_BK_GDI_FILL);
  }
}

TEST_F(D3D9RendererTest, PresentsNothingWithoutASurface) {
  Start();
  sim::FailCall("IDirect3DCryptoSession9::DecryptionBlt");
  EXPECT_TRUE(FAILED(Show(Sealed(kSize, 1))));
  EXPECT_FALSE(shown.m_pSurface);

  // Counted after the failed Show, since the decryption presents its own fill of the window.
  const size_t presents = sim::PresentCount();
  EXPECT_EQ(Repaint(), E_UNEXPECTED);
  EXPECT_FALSE(EraseMark());
  EXPECT_EQ(sim::PresentCount(), presents);
}

}  // namespace
}  // namespace qiv::test
