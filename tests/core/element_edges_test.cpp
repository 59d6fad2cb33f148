// Where a press finds an element: on the pixels that show it, whether the image lies at its own size or is
// stretched over the window, on pads and frames alike.

#include <sstream>

#include "support/host_test.h"

namespace qiv::test {
namespace {

using ElementEdges = RendererTest;
ON_EACH_RENDERER(ElementEdges);

std::string Describe(const char* what, POINT point) {
  std::ostringstream text;
  text << what << " at (" << point.x << ", " << point.y << ")";
  return text.str();
}

TEST_P(ElementEdges, AnElementTakesThePixelsThatShowItAndItsFarEdgesButNoMore) {
  m_window.Place(100, 100, 600, 800);
  Open();
  const sim::StreamFrame frame = sim::MakeFrame(300, 400, {{40, 60, 100, 130}});
  const struct {
    const char* what;
    bool is_frame;
    const QivImagePosition* position;
    POINT origin;
    int scale;
  } cases[] = {
      {"pad at its own size", false, &kOwnSize, {150, 200}, 1},
      {"stretched pad", false, nullptr, {0, 0}, 2},
      {"frame at its own size", true, &kOwnSize, {150, 200}, 1},
      {"stretched frame", true, nullptr, {0, 0}, 2},
  };

  for (const auto& [what, is_frame, position, origin, scale] : cases) {
    sim::Picture picture;
    if (is_frame) {
      ASSERT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
      const auto size = static_cast<uint32_t>(frame.bytes.size());
      ASSERT_EQ(QIVSubmitFrame(m_session, kImageId, position, size, frame.bytes.data()), QIV_S_SUCCESS);
      if (!IsD3D11()) {
        ASSERT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);
      }
      picture = frame.picture;
    } else {
      ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD), position), QIV_S_SUCCESS);
      picture = sim::LastPicture();
    }
    ASSERT_TRUE(Shows({{picture, origin, scale}})) << what;

    // The first and last pixels on screen, each way, of the element as the picture draws it. The rectangle
    // that a press is tested against includes its edges, and so reaches one pixel beyond the last.
    const RECT drawn = picture.buttons.at(0).bounds;
    const LONG left = origin.x + drawn.left * scale;
    const LONG top = origin.y + drawn.top * scale;
    const LONG right = origin.x + drawn.right * scale - 1;
    const LONG bottom = origin.y + drawn.bottom * scale - 1;
    const POINT hits[] = {{left, top},     {right, top},     {left, bottom},
                          {right, bottom}, {right + 1, top}, {left, bottom + 1}};
    const POINT misses[] = {{left - 1, top},  {left, top - 1},     {left - 1, bottom},
                            {right, top - 1}, {right + 2, bottom}, {right, bottom + 2}};
    for (const POINT point : hits) {
      EXPECT_EQ(Click(point), QIV_E_VALID_MOUSE_INPUT) << Describe(what, point);
    }
    for (const POINT point : misses) {
      EXPECT_EQ(Press(point), QIV_E_INVALID_MOUSE_INPUT) << Describe(what, point);
    }
    if (!is_frame) {
      EXPECT_EQ(Submit(), std::string(std::size(hits), picture.buttons[0].digit)) << what;
    }
    QIVReleaseImage(m_session, kImageId);
  }
}

}  // namespace
}  // namespace qiv::test
