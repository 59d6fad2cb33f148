/*
 * Pins down the arithmetic of two rectangle helpers through tables of cases, without a renderer or
 * a window. GetDestRectCentered reports a null argument through trace events, which the simulated
 * fixture collects. IsIntersect gives two answers, one of them through a pointer.
 */
#include "render/geometry.h"

#include <array>

#include "support/simulated_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;

using GeometryTest = SimulatedTest;

std::array<LONG, 4> Edges(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST_F(GeometryTest, CentresAnImageByItsSizeAlone) {
  // The third case tells the roundings apart: its top is 100 / 2 - 51 / 2 = 50 - 25 = 25, where
  // (100 - 51) / 2 would give 24.
  const struct {
    RECT image, window, centered;
  } cases[] = {
      {{0, 0, 100, 50}, {0, 0, 300, 200}, {100, 75, 200, 125}},
      {{30, 40, 130, 90}, {10, 20, 310, 220}, {110, 95, 210, 145}},
      {{0, 0, 51, 51}, {0, 0, 101, 100}, {25, 25, 76, 76}},  // each half is truncated on its own
      {{0, 0, 400, 50}, {0, 0, 300, 200}, {-50, 75, 350, 125}},
  };
  for (const auto& [image, window, expected] : cases) {
    RECT centered{};
    GetDestRectCentered(&image, &window, &centered);
    EXPECT_EQ(Edges(centered), Edges(expected));
  }
}

TEST_F(GeometryTest, CentresNothingWithANullPointer) {
  const RECT window = {0, 0, 10, 10};
  // Four distinct values, so that a write to any edge shows.
  RECT centered = {1, 2, 3, 4};
  GetDestRectCentered(nullptr, &window, &centered);
  EXPECT_THAT(Edges(centered), ElementsAre(1, 2, 3, 4));

  const auto events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].fields.at("Error"), "Null pointer Passed.");
  EXPECT_EQ(events[1].fields.at("Error"), "Null pointer passed.");
}

TEST_F(GeometryTest, IntersectionGoesByTheCornersOfTheSmallerRectangle) {
  constexpr RECT kSquare = {0, 0, 100, 100};
  // The crossing strip overlaps the square but has no corner inside it, so it does not count as
  // intersecting.
  const struct {
    const char* name;
    RECT rect;
    bool intersects, can_fit;
  } cases[] = {
      {"equal", kSquare, true, true},
      {"touching an edge", {100, 10, 120, 30}, true, true},
      {"top right corner", {-10, 95, 5, 120}, true, true},
      {"bottom left corner", {95, -10, 120, 5}, true, true},
      {"bottom right corner", {-10, -10, 5, 5}, true, true},
      {"outside", {101, 10, 120, 30}, false, true},
      {"crossing", {-10, 40, 110, 60}, false, true},
      {"around it", {-10, -10, 110, 110}, true, false},
  };
  for (const auto& test : cases) {
    // Starts as the wrong answer, so that an output left unwritten fails.
    bool can_fit = !test.can_fit;
    EXPECT_EQ(QivGlym::IsIntersect(&test.rect, &kSquare, &can_fit), test.intersects) << test.name;
    EXPECT_EQ(can_fit, test.can_fit) << test.name;
  }
  EXPECT_FALSE(QivGlym::IsIntersect(&kSquare, &kSquare, nullptr));
}

}  // namespace
}  // namespace qiv::test
