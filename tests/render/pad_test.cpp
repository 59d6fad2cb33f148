// The independent-button pad. The driver reports any decrypted pixel that reaches unprotected memory.

#include <array>
#include <vector>

#include "render/geometry.h"
#include "render/renderer_fixture.h"
#include "sim/base/faults.h"
#include "sim/base/simulator.h"

namespace qiv::test {
namespace {

class PadTest : public BothRenderers {
 protected:
  void SetUp() override { Start(); }

  const Pad pad{1};
};

INSTANTIATE_FOR_BOTH_RENDERERS(PadTest);

TEST_P(PadTest, IsShownAndRepaintedWithOrWithoutItsStrip) {
  int seed = 0;
  for (const bool with_strip : {true, false}) {
    const Pad next(++seed);
    ASSERT_EQ(Show(next, with_strip), S_OK);
    EXPECT_TRUE(Shows(next.Expected(with_strip)));

    for (const bool scaled : {false, true}) {
      renderer->RefreshBackground(nullptr, 0, true, REFRESH_BK_GDI_FILL);
      shown.m_bScaled = scaled;
      EXPECT_EQ(Repaint(), S_OK);
      EXPECT_TRUE(Shows(next.Expected(with_strip)));
    }
  }
}

TEST_P(PadTest, LeavesNothingOfItsPredecessor) {
  Show(pad, true);
  const size_t objects = sim::LiveComObjects().size();
  Show(pad, true);
  EXPECT_EQ(sim::LiveComObjects().size(), objects);
}

TEST_P(PadTest, ShowsAPressUntilItIsErased) {
  Show(pad, true);
  for (int pressed = 0; pressed < kPadButtonCount; ++pressed) {
    const RECT place = Pad::Place(pressed);
    EXPECT_TRUE(DrawMark(place));
    if (IsD3D11()) {
      const Picture cover({Pad::kButton.width, Pad::kButton.height}, kBackground);
      EXPECT_TRUE(Shows(pad.Expected(true).Draw(cover, {place.left, place.top}, 0.6), 1)) << pressed;
    } else {
      EXPECT_EQ(window.Capture().At(place.left, place.top), RGB(128, 128, 128));
    }
    EXPECT_TRUE(EraseMark());
    EXPECT_TRUE(Shows(pad.Expected(true))) << pressed;
  }
}

TEST_P(PadTest, NeverShowsAnOldButtonForOneThatFailed) {
  Show(pad, false);
  Sealed short_button = pad.buttons[9];
  short_button.bytes.pop_back();
  EXPECT_EQ(DecryptPart(short_button, 9), E_INVALIDARG);
  EXPECT_EQ(DecryptPart(pad.buttons[9], kPadButtonCount), E_INVALIDARG);

  EXPECT_TRUE(FAILED(renderer->DoVideoProcessorBltEx(&kClient, Pad::kButton, {})));
  const Picture gap({Pad::kButton.width, Pad::kButton.height}, kBackground);
  EXPECT_TRUE(Shows(pad.Expected(false).Draw(gap, {Pad::Place(9).left, Pad::Place(9).top})));
}

TEST_P(PadTest, APartWithoutARectangleIsNotDecrypted) {
  EXPECT_EQ(renderer->DoDecryptionBltEx(pad.buttons[0].Image(), {}, 0), IsD3D11() ? S_OK : E_FAIL);
}

TEST_P(PadTest, LosesForGoodEachButtonWhosePlaceIsFilledAndItsStripWithTheLast) {
  Show(pad, true);
  Picture left = pad.Expected(true);
  const Picture gap({Pad::kButton.width, Pad::kButton.height}, kBackground);
  constexpr std::array kOrder = {3, 0, 9, 1, 2, 4, 5, 6, 7, 8};
  for (const int i : kOrder) {
    const RECT place = Pad::Place(i);
    g_IndependentBtnsShown.reset(i);
    ASSERT_EQ(renderer->RefreshBackground(&place, kBackground, false, REFRESH_BK_D3D_FILL), S_OK);
    left.Draw(gap, {place.left, place.top});
    const bool last = i == kOrder.back();
    const Picture& now = last ? Background() : left;
    ASSERT_TRUE(Shows(now)) << "button " << i;
    // Without buttons there is no pad left to be marked, or presented from what the renderer keeps.
    EXPECT_EQ(EraseMark(), !last);
    ASSERT_TRUE(Shows(now)) << "button " << i << ", after a mark was taken away";
    EXPECT_EQ(Repaint(), last && !IsD3D11() ? E_UNEXPECTED : S_OK);
    ASSERT_TRUE(Shows(now)) << "button " << i << ", after a repaint";
  }
}

// Whatever fails while the pad is drawn again without a button, the button's place is filled and the others
// stay, also after a mark and a repaint; the renderer says so only when even the fill fails.
TEST_P(PadTest, TakesOffAButtonWhateverFailsOnTheWay) {
  struct Failure {
    const char* call;
    size_t skip;
  };
  // Direct3D 11 blits twice for each of its two buffers; Direct3D 9Ex composes once and shows it twice.
  const std::vector<Failure> failures =
      IsD3D11() ? std::vector<Failure>{{"ID3D11VideoContext::VideoProcessorBlt", 0},
                                       {"ID3D11VideoContext::VideoProcessorBlt", 2},
                                       {"IDXGISwapChain::Present", 1},
                                       {"GetClientRect", 0}}
                : std::vector<Failure>{{"IDirectXVideoProcessor::VideoProcessBlt", 0},
                                       {"IDirectXVideoProcessorService::CreateSurface", 0},
                                       {"IDirect3DDevice9Ex::StretchRect", 1},
                                       {"IDirect3DDevice9Ex::PresentEx", 1},
                                       {"GetClientRect", 0}};
  const RECT place = Pad::Place(3);
  const Picture gap({Pad::kButton.width, Pad::kButton.height}, kBackground);
  const Picture left = pad.Expected(false).Draw(gap, {place.left, place.top});

  for (const auto& [call, skip] : failures) {
    SCOPED_TRACE(testing::Message() << call << " failing after " << skip);
    ASSERT_EQ(Show(pad, false), S_OK);
    sim::FailCall(call, {.skip = skip});
    g_IndependentBtnsShown.reset(3);
    EXPECT_EQ(renderer->RefreshBackground(&place, kBackground, false, REFRESH_BK_D3D_FILL), S_OK);
    sim::ClearFaults();
    EXPECT_TRUE(Shows(left));
    EXPECT_TRUE(EraseMark());
    EXPECT_TRUE(Shows(left)) << "after a mark was taken away";
    EXPECT_EQ(Repaint(), S_OK);
    EXPECT_TRUE(Shows(left)) << "after a repaint";
  }

  ASSERT_EQ(Show(pad, false), S_OK);
  sim::FailCall(IsD3D11() ? "IDXGISwapChain::Present" : "IDirect3DDevice9Ex::PresentEx",
                {.times = sim::kAlways});
  g_IndependentBtnsShown.reset(3);
  EXPECT_TRUE(FAILED(renderer->RefreshBackground(&place, kBackground, false, REFRESH_BK_D3D_FILL)));
}

// A fill of the whole window ends the pad: nothing draws it again, and a release of one of its buttons only
// fills.
TEST_P(PadTest, EndsWithAFillOfTheWholeWindow) {
  Show(pad, true);
  ASSERT_EQ(renderer->RefreshBackground(nullptr, kBackground, false, REFRESH_BK_D3D_FILL), S_OK);
  EXPECT_FALSE(EraseMark());
  EXPECT_TRUE(Shows(Background())) << "after a mark was taken away";
  const RECT place = Pad::Place(3);
  g_IndependentBtnsShown.reset(3);
  EXPECT_EQ(renderer->RefreshBackground(&place, kBackground, false, REFRESH_BK_D3D_FILL), S_OK);
  EXPECT_TRUE(Shows(Background())) << "after a button was released";
}

TEST_P(PadTest, StaysOnScreenWithTheLayoutOff) {
  Show(pad, true);
  renderer->SetIndependentBtns(false);
  EXPECT_EQ(DrawMark(Pad::Place(3)), !IsD3D11());
  EXPECT_EQ(EraseMark(), !IsD3D11());
  EXPECT_EQ(Repaint(), S_OK);
  EXPECT_TRUE(Shows(pad.Expected(true)));
}

TEST_P(PadTest, GivesWayToAnImageWithTheLayoutStillOn) {
  const Sealed image({100, 80}, 30);
  Show(pad, true);
  Show(image, true);
  renderer->SetIndependentBtns(true);
  EXPECT_EQ(DrawMark(Pad::Place(3)), !IsD3D11());
  EXPECT_EQ(EraseMark(), !IsD3D11());
  EXPECT_EQ(Repaint(), S_OK);
  EXPECT_TRUE(Shows(image.clear.Enlarged(2)));
}

TEST_F(D3D9RendererTest, APadStaysInItsPlaceInAResizedWindow) {
  const Pad pad(1);
  Start();
  Show(pad, true);
  shown.m_bScaled = true;

  MoveWindowTo(RectAt(100, 100, 100, 80));
  EXPECT_EQ(Repaint(), S_OK);
  EXPECT_TRUE(Shows(pad.Expected(true).Part(RectAt(0, 0, 100, 80))));

  MoveWindowTo(RectAt(100, 100, 200, 320));
  EXPECT_TRUE(EraseMark());
  EXPECT_EQ(Picture(window.Capture()).EdgesOn(kBackground), pad.Expected(true).EdgesOn(kBackground));
}

// A press and its release while the window is larger draw the pad as it was composed, so that it is whole
// again as soon as the window has its size back. Only the mark of Direct3D 11 is in the buffers; the outline
// of Direct3D 9Ex goes with the next present.
TEST_P(PadTest, AMarkInALargerWindowLeavesThePadAsItWasComposed) {
  Show(pad, true);
  const RECT place = Pad::Place(7);
  const Picture cover({Pad::kButton.width, Pad::kButton.height}, kBackground);
  const Picture marked =
      IsD3D11() ? pad.Expected(true).Draw(cover, {place.left, place.top}, 0.6) : pad.Expected(true);
  const RECT own = RectAt(100, 100, kClientSize.cx, kClientSize.cy);
  const RECT larger = RectAt(100, 100, 600, 800);

  MoveWindowTo(larger);
  EXPECT_TRUE(DrawMark(place));
  MoveWindowTo(own);
  EXPECT_EQ(Repaint(), S_OK);
  EXPECT_TRUE(Shows(marked, 1)) << "after a press";

  MoveWindowTo(larger);
  EXPECT_TRUE(EraseMark());
  MoveWindowTo(own);
  EXPECT_EQ(Repaint(), S_OK);
  EXPECT_TRUE(Shows(pad.Expected(true))) << "after its release";
}

TEST_F(D3D11RendererTest, AClickBesideEveryButtonsOriginDimsNone) {
  const Pad pad(1);
  Start();
  Show(pad, true);
  RECT place = Pad::Place(7);
  ++place.top;
  EXPECT_TRUE(DrawMark(place));
  EXPECT_TRUE(Shows(pad.Expected(true)));
}

}  // namespace
}  // namespace qiv::test
